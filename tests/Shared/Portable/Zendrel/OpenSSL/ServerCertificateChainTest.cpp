#include "Shared/Portable/Zendrel/OpenSSL/ServerCertificateChain.h"

#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Store.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "tests/Shared/Portable/Zendrel/OpenSSL/TestPKIObjects.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <string>

namespace {

// A server certificate for the host, issued by the test registrar, valid from
// the given number of days from now for a year.
AutoX509 ServerCertificate(const std::string& host, long startDays = -1) {
  const AutoX509 registrar = TestPKI::LoadCertificate("registrar");
  const AutoEVPKey registrarKey = TestPKI::LoadKey("registrar");
  const AutoEVPKey key = TestPKI::LoadKey("operator");
  AutoX509 certificate(X509_new());
  X509_set_version(certificate.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 40);
  X509_NAME* name = X509_get_subject_name(certificate.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(host.c_str()), -1, -1, 0);
  X509_set_issuer_name(certificate.get(), X509_get_subject_name(registrar.get()));
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), startDays * 86400);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), (startDays + 365) * 86400);
  X509_set_pubkey(certificate.get(), key.get());
  X509V3_CTX context;
  X509V3_set_ctx(&context, registrar.get(), certificate.get(), nullptr, nullptr, 0);
  const std::string san = "DNS:" + host;
  X509_EXTENSION* altNames = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, san.c_str());
  X509_add_ext(certificate.get(), altNames, -1);
  X509_EXTENSION_free(altNames);
  X509_EXTENSION* usage = X509V3_EXT_conf_nid(nullptr, &context, NID_ext_key_usage, "serverAuth");
  X509_add_ext(certificate.get(), usage, -1);
  X509_EXTENSION_free(usage);
  X509_sign(certificate.get(), registrarKey.get(), EVP_sha256());
  return certificate;
}

class ServerCertificateChainTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }

  ChainCheckResult Check(X509* certificate, const std::u16string& name, bool withRegistrar = true) {
    AutoX509Stack intermediates;
    if (withRegistrar) intermediates.Push(registrar_.get());
    return CheckServerCertificateChain(certificate, UStringRef<UTF16>(name), store_.get(), intermediates.Get());
  }

  AutoX509 root_ = TestPKI::LoadCertificate("root");
  AutoX509 registrar_ = TestPKI::LoadCertificate("registrar");
  AutoX509Store store_ = [this] {
    AutoX509Store store = NewX509Store();
    X509Store::AddCertificate(store.get(), root_.get());
    return store;
  }();
};

TEST_F(ServerCertificateChainTest, JudgesChainPurposeAndHostName) {
  const AutoX509 server = ServerCertificate("ldap.example.test");
  const AutoX509 notYetValid = ServerCertificate("ldap.example.test", 30);
  struct Case {
    X509* certificate;
    std::u16string name;
    bool withRegistrar;
    std::uint32_t error;
  };
  const Case cases[] = {
      {server.get(), u"ldap.example.test", true, 0},
      {server.get(), u"LDAP.Example.Test", true, 0},
      {server.get(), u"other.example.test", true, X509_V_ERR_HOSTNAME_MISMATCH},
      {server.get(), u"", true, X509_V_ERR_HOSTNAME_MISMATCH},
      {server.get(), u"ldap.example.test", false, X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY},
      {notYetValid.get(), u"ldap.example.test", true, X509_V_ERR_CERT_NOT_YET_VALID},
      {nullptr, u"ldap.example.test", true, X509_V_ERR_UNSPECIFIED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
    const ChainCheckResult result = Check(c.certificate, c.name, c.withRegistrar);
    EXPECT_EQ(result.ok, c.error == 0);
    EXPECT_EQ(result.error, c.error);
  }
}

TEST_F(ServerCertificateChainTest, SystemStoreDoesNotTrustTheTestRoot) {
  const AutoX509 server = ServerCertificate("ldap.example.test");
  AutoX509Stack intermediates;
  intermediates.Push(registrar_.get());
  const std::u16string name = u"ldap.example.test";
  const ChainCheckResult result = CheckServerCertificateChain(server.get(), UStringRef<UTF16>(name), intermediates.Get());
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error, 0u);
}

}  // namespace
