#include "Shared/Portable/Zendrel/OpenSSL/CustomSiteRoles.h"

#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Store.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "tests/Shared/Portable/Zendrel/OpenSSL/TestPKIObjects.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <string>
#include <vector>

namespace {

ConstData Text(const char* text) { return ConstData(std::string_view(text)); }

// A certificate of the member's subject and key, issued by the issuer, with
// the given role extensions.
AutoX509 RoleCertificate(const std::string& member, const std::string& issuer,
                         const std::vector<CustomSiteRole>& roles) {
  const AutoX509 subject = TestPKI::LoadCertificate(member);
  const AutoX509 issuerCertificate = TestPKI::LoadCertificate(issuer);
  const AutoEVPKey issuerKey = TestPKI::LoadKey(issuer);
  const AutoEVPKey key = TestPKI::LoadKey(member);
  AutoX509 certificate(X509_new());
  X509_set_version(certificate.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 70);
  X509_set_subject_name(certificate.get(), X509_get_subject_name(subject.get()));
  X509_set_issuer_name(certificate.get(), X509_get_subject_name(issuerCertificate.get()));
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -86400);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 365 * 86400);
  X509_set_pubkey(certificate.get(), key.get());
  for (const CustomSiteRole& role : roles) {
    const AutoX509Extension extension = MakeRoleExtension(role);
    X509_add_ext(certificate.get(), extension.get(), -1);
  }
  X509_sign(certificate.get(), issuerKey.get(), EVP_sha256());
  return certificate;
}

class CustomSiteRolesTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }
};

TEST_F(CustomSiteRolesTest, RoleExtensionsNameTheirSitesExactly) {
  const AutoX509 owner = RoleCertificate("operator", "site", {CustomSiteOwnerRole(Text("alpha"))});
  const AutoX509 both =
      RoleCertificate("operator", "site", {CustomSiteOwnerRole(Text("alpha")), CustomSiteOwnerRole(Text("beta"))});
  const AutoX509 plain = TestPKI::LoadCertificate("operator");
  struct Case {
    X509* certificate;
    CustomSiteRole role;
    bool held;
  };
  const Case cases[] = {
      {owner.get(), CustomSiteOwnerRole(Text("alpha")), true},
      {owner.get(), CustomSiteOwnerRole(Text("alph")), false},
      {owner.get(), CustomSiteOwnerRole(Text("alpha2")), false},
      {owner.get(), CustomSiteUserRole(Text("alpha")), false},
      {both.get(), CustomSiteOwnerRole(Text("alpha")), true},
      {both.get(), CustomSiteOwnerRole(Text("beta")), true},
      {plain.get(), CustomSiteOwnerRole(Text("alpha")), false},
      {nullptr, CustomSiteOwnerRole(Text("alpha")), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.role.siteName);
    EXPECT_EQ(HasRoleExtension(c.certificate, c.role), c.held);
  }
  EXPECT_NE(CustomSiteOwnerExtensionNID(), CustomSiteUserExtensionNID());
}

TEST_F(CustomSiteRolesTest, FindsAndVerifiesTheIssuer) {
  const AutoX509 site = TestPKI::LoadCertificate("site");
  const AutoX509 registrar = TestPKI::LoadCertificate("registrar");
  const AutoX509 registrarAgain = TestPKI::LoadCertificate("registrar");
  const AutoX509 operatorCertificate = TestPKI::LoadCertificate("operator");
  const AutoX509 root = TestPKI::LoadCertificate("root");

  AutoX509Stack stack;
  stack.Push(operatorCertificate.get());
  stack.Push(registrar.get());
  stack.Push(registrarAgain.get());
  EXPECT_EQ(FindIssuer(site.get(), stack.Get()), registrar.get());

  AutoX509Stack unrelated;
  unrelated.Push(operatorCertificate.get());
  EXPECT_EQ(FindIssuer(site.get(), unrelated.Get()), nullptr);

  const AutoX509Store store = NewX509Store();
  X509Store::AddCertificate(store.get(), root.get());
  const AutoX509Stack chain = VerifiedIssuerChain(site.get(), stack.Get(), store.get());
  ASSERT_NE(chain.Get(), nullptr);
  EXPECT_EQ(chain.Count(), 2);
  EXPECT_EQ(VerifiedIssuerChain(site.get(), unrelated.Get(), store.get()).Get(), nullptr);
}

}  // namespace
