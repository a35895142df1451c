#include "Shared/Portable/Zendrel/OpenSSL/CertificateNameAttributes.h"

#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Name.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "tests/Shared/Portable/Zendrel/OpenSSL/TestPKIObjects.h"

#include <gtest/gtest.h>

#include <openssl/objects.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class CertificateNameAttributesTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }
  void TearDown() override { Crypto::ERR_clear_error(); }
};

std::string Text(ConstData range) { return std::string(range.View()); }

using Entries = std::vector<std::pair<int, std::string>>;

// A certificate with the subject entries, signed by the key.
AutoX509 Certificate(EVP_PKEY* key, const Entries& entries, long serial = 7) {
  AutoX509 certificate = NewX509();
  AutoASN1Integer number(Crypto::ASN1_INTEGER_new());
  Crypto::ASN1_INTEGER_set(number.get(), serial);
  SetX509SerialNumber(certificate.get(), number.get());
  AutoX509Name name = NewX509Name();
  for (const auto& [nid, text] : entries) AddX509NameEntry(name.get(), nid, UTF8Ref(text), 0);
  SetX509SubjectName(certificate.get(), name.get());
  SetX509IssuerName(certificate.get(), name.get());
  SetX509PublicKey(certificate.get(), key);
  SignX509(certificate.get(), key, Crypto::EVP_sha256());
  return certificate;
}

TEST_F(CertificateNameAttributesTest, ReadsTheKeyedEntriesOfSiteAndOperatorCertificates) {
  AutoX509 site = TestPKI::LoadCertificate("site");
  EXPECT_EQ(Text(CertificateTypeAttribute(site.get())), "Site");
  EXPECT_EQ(Text(GatherURLAttribute(site.get())), "http://site.test:52311/cgi-bin/site.pl");
  EXPECT_EQ(Text(ServerAttribute(site.get())), "site.test");
  EXPECT_EQ(Text(SitenameAttribute(site.get())), "TestSite");
  EXPECT_EQ(Text(CertificateCommonName(site.get())), "Test Site");
  AutoX509 operatorCertificate = TestPKI::LoadCertificate("operator");
  EXPECT_EQ(Text(CertificateAttribute(operatorCertificate.get(), std::string_view("DBName:"))), "operator1");
  EXPECT_TRUE(CertificateAttribute(operatorCertificate.get(), std::string_view("dbname:")).Empty());
  EXPECT_TRUE(GatherURLAttribute(operatorCertificate.get()).Empty());
  EXPECT_TRUE(GatherURLAttribute(nullptr).Empty());

  const std::string request = TestPKI::ReadFile(TestPKI::Path("operator.csr"));
  AutoBIO bio = NewMemoryBIO(ConstData(request));
  AutoCertificateRequest parsed = ReadCertificateRequestPEM(bio.get());
  EXPECT_EQ(Text(CertificateRequestAttribute(parsed.get(), std::string_view("DBName:"))), "operator1");
  AutoBIO garbage = NewMemoryBIO(ConstData(std::string_view("not a request")));
  EXPECT_THROW(ReadCertificateRequestPEM(garbage.get()), PEMReadX509_REQ_Failed);
}

TEST_F(CertificateNameAttributesTest, AdministratorsAreThoseWithoutAnotherType) {
  AutoEVPKey key = TestPKI::LoadKey("operator");
  const struct {
    Entries entries;
    bool administrator;
  } cases[] = {
      {{{NID_commonName, "No Type"}}, true},
      {{{NID_name, "Type:"}}, true},
      {{{NID_name, "Type:Administrator"}}, true},
      {{{NID_name, "Type:administrator"}}, false},
      {{{NID_name, "Type:Operator"}, {NID_name, "Type:Administrator"}}, false},  // the first wins
      {{{NID_name, "Type:Administrators"}}, false},
  };
  for (const auto& c : cases) {
    AutoX509 certificate = Certificate(key.get(), c.entries);
    EXPECT_EQ(IsAdministratorCertificate(certificate.get()), c.administrator) << c.entries.front().second;
  }
  EXPECT_TRUE(IsAdministratorCertificate(nullptr));
  EXPECT_FALSE(IsAdministratorCertificate(TestPKI::LoadCertificate("operator").get()));
}

TEST_F(CertificateNameAttributesTest, ServerSigningCertificatesAreMarkedInTheFirstCommonName) {
  AutoEVPKey key = TestPKI::LoadKey("operator");
  const struct {
    Entries entries;
    bool serverSigning;
  } cases[] = {
      {{{NID_commonName, "ServerSigningCertificate"}}, true},
      {{{NID_commonName, "ServerSigningCertificate for site"}}, true},
      {{{NID_commonName, "ServerSigningCert"}}, false},
      {{{NID_commonName, "serversigningcertificate"}}, false},
      {{{NID_commonName, "Other"}, {NID_commonName, "ServerSigningCertificate"}}, false},
      {{{NID_organizationName, "ServerSigningCertificate"}}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsServerSigningCertificate(Certificate(key.get(), c.entries).get()), c.serverSigning)
        << c.entries.front().second;
}

TEST_F(CertificateNameAttributesTest, ReissuesKeepSerialKeyAndGatherURL) {
  AutoEVPKey key = TestPKI::LoadKey("site");
  AutoEVPKey otherKey = TestPKI::LoadKey("operator");
  const std::string url = "GatherURL:http://site.test/a";
  AutoX509 original = Certificate(key.get(), {{NID_commonName, "Old Name"}, {NID_name, url}});
  AutoX509 reissue = Certificate(key.get(), {{NID_commonName, "New Name"}, {NID_name, url}});
  AutoX509 otherURL = Certificate(key.get(), {{NID_commonName, "New Name"}, {NID_name, "GatherURL:http://b"}});
  AutoX509 otherSerial = Certificate(key.get(), {{NID_commonName, "New Name"}, {NID_name, url}}, 8);
  AutoX509 otherKeyed = Certificate(otherKey.get(), {{NID_commonName, "New Name"}, {NID_name, url}});
  AutoX509 noURL = Certificate(key.get(), {{NID_commonName, "A"}});
  AutoX509 emptyURL = Certificate(key.get(), {{NID_commonName, "B"}, {NID_name, "GatherURL:"}});

  EXPECT_TRUE(IsSameCertificateOrReissue(original.get(), original.get()));
  EXPECT_TRUE(IsSameCertificateOrReissue(original.get(), reissue.get()));
  EXPECT_FALSE(IsSameCertificateOrReissue(original.get(), otherURL.get()));
  EXPECT_FALSE(IsSameCertificateOrReissue(original.get(), otherSerial.get()));
  EXPECT_FALSE(IsSameCertificateOrReissue(original.get(), otherKeyed.get()));
  EXPECT_TRUE(IsSameCertificateOrReissue(noURL.get(), emptyURL.get()));  // empty reads as absent
}

TEST_F(CertificateNameAttributesTest, ChainEndsAreTheRootAndTheTwoBelowIt) {
  const std::string pem = TestPKI::ReadFile(TestPKI::ChainPath());
  AutoBIO bio = NewMemoryBIO(ConstData(pem));
  AutoX509Stack chain = ReadX509StackPEM(bio.get());
  EXPECT_EQ(Text(CertificateCommonName(LastStackElement(chain.Get()))), "Test Root");
  EXPECT_EQ(Text(CertificateCommonName(SecondLastStackElement(chain.Get()))), "Test Registrar");
  EXPECT_EQ(Text(CertificateCommonName(ThirdLastStackElement(chain.Get()))), "Test Site");
}

}  // namespace
