#include "Shared/Sites/MastheadLoader.h"

#include "Shared/Portable/Masthead/Masthead.h"
#include "tests/Shared/Portable/Masthead/MastheadTestSupport.h"
#include "tests/Shared/Sites/SigningTestDatabase.h"

#include <gtest/gtest.h>
#include <openssl/x509.h>

#include <string>
#include <vector>

namespace {

class MastheadLoaderTest : public MastheadTest::SiteMastheadFixture {
protected:
  // Which test PKI member each certificate of the stack is.
  static std::vector<std::string> Members(const AutoX509Stack& stack) {
    std::vector<std::string> members;
    for (int i = 0; i < stack.Count(); ++i) {
      const AutoX509 certificate = stack.At(i);
      std::string member = "?";
      for (const char* name : {"root", "registrar", "site"})
        if (X509_cmp(certificate.get(), TestPKI::LoadCertificate(name).get()) == 0) member = name;
      members.push_back(member);
    }
    return members;
  }
};

TEST_F(MastheadLoaderTest, KeepsCopiesAndTakesTheTopOfEverySigningChain) {
  const std::size_t chains = masthead_.Verification().AcceptedChains().size();
  ASSERT_EQ(chains, 2u);  // one chain per digest the site signed with
  AutoX509 site = TestPKI::LoadCertificate("site");
  AutoEVPKey key = TestPKI::LoadKey("site");
  AutoX509Stack chain;
  chain.Push(TestPKI::LoadCertificate("registrar").get());

  const MastheadLoader loader(chain.Get(), site.get(), key.get(), masthead_);
  site.reset();
  key.reset();
  chain = AutoX509Stack();
  EXPECT_TRUE(loader.IsLoaded());
  EXPECT_EQ(Members(loader.Chain()), std::vector<std::string>{"registrar"});
  EXPECT_EQ(X509_cmp(loader.Certificate(), TestPKI::LoadCertificate("site").get()), 0);
  EXPECT_NE(loader.PrivateKey(), nullptr);

  std::vector<std::string> expected;
  for (std::size_t i = 0; i < chains; ++i) expected.insert(expected.end(), {"root", "registrar", "site"});
  EXPECT_EQ(Members(loader.MastheadCertificates()), expected);
}

TEST_F(MastheadLoaderTest, CollectingAgainReplacesTheCertificates) {
  const AutoX509 site = TestPKI::LoadCertificate("site");
  const AutoEVPKey key = TestPKI::LoadKey("site");
  MastheadLoader loader(nullptr, site.get(), key.get(), masthead_);
  EXPECT_GT(loader.MastheadCertificates().Count(), 0);
  loader.CollectMastheadCertificates(Masthead());
  EXPECT_EQ(loader.MastheadCertificates().Count(), 0);
}

}  // namespace

namespace {

using Members_t = std::vector<std::string>;

class MastheadLoaderLoadTest : public SigningTestDatabase {};

TEST_F(MastheadLoaderLoadTest, ReadsTheServersCredentialsAndTheMastheadFile) {
  StoreCertificate("site");
  StoreCertificate("registrar");
  const MastheadLoader loader(*connection_, KeyFile(), MastheadFile());
  EXPECT_TRUE(loader.IsLoaded());
  EXPECT_EQ(Members(loader.Chain().Get()), (Members_t{"site", "registrar"}));
  EXPECT_EQ(X509_cmp(loader.Certificate(), TestPKI::LoadCertificate("operator").get()), 0);
  EXPECT_TRUE(CertificateMatchesKey(loader.Certificate(), loader.PrivateKey()));
  EXPECT_EQ(Members(loader.MastheadCertificates().Get()),
            (Members_t{"root", "registrar", "site", "root", "registrar", "site"}));
}

TEST_F(MastheadLoaderLoadTest, EachMissingPieceFailsTheLoad) {
  // Nothing stored above the certificate: an empty chain, not a failure.
  EXPECT_EQ(MastheadLoader(*connection_, KeyFile(), MastheadFile()).Chain().Count(), 0);
  EXPECT_ANY_THROW(MastheadLoader(*connection_, FileLocation(UTF8Ref(directory_.Join("missing.key"))),
                                  MastheadFile()));
  EXPECT_ANY_THROW(MastheadLoader(*connection_, KeyFile(), FileLocation(UTF8Ref(directory_.Join("missing.aqdm")))));
  // The key file holds the key only sealed: its clear form is refused.
  WritePrivateKeyFile(TestPKI::LoadKey("operator").get(), KeyFile(), false);
  EXPECT_ANY_THROW(MastheadLoader(*connection_, KeyFile(), MastheadFile()));
  DeleteAdminFieldByName(*connection_, UTF8Ref("ServerSigningCertificate_3"));
  EXPECT_THROW(MastheadLoader(*connection_, KeyFile(), MastheadFile()), NoSuchAdminFieldException);
}

}  // namespace
