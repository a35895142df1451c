// Mastheads signed with the site key of the tests' own PKI (its chain: site,
// registrar, root), a fixture whose settings make the test root the main root
// and the test registrar a registrar of the kind a test names, one that also
// parses the site's masthead, and certificates the site issues.
#pragma once

#include "Shared/Portable/Masthead/Masthead.h"
#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Settings/ConfigurationString.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"
#include "Shared/Portable/Zendrel/OpenSSL/HashSet.h"
#include "Shared/Portable/Zendrel/OpenSSL/SMIMESignedMessage.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "tests/Shared/Portable/Settings/TemporaryHive.h"
#include "tests/Shared/Portable/Zendrel/OpenSSL/TestPKIObjects.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/obj_mac.h>
#include <openssl/x509.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>
#include <string_view>

namespace MastheadTest {

// The site's own headers, which the test PKI's site certificate matches.
inline const std::string SiteHeaders =
    "X-Remedo-Site-Name: TestSite\n"
    "X-Remedo-Site-Gather-URL: http://site.test:52311/cgi-bin/site.pl\n"
    "Organization: Test PKI\n";

inline std::string MastheadContentType(const std::string& boundary = "XYZ") {
  return "Content-Type: multipart/related; boundary=\"" + boundary +
         "\"; type=\"Application/x-Remedo-Site-Masthead\"\n";
}

// A masthead entity: the headers, then the parts, each given with its own
// headers and body.
inline std::string MastheadEntity(const std::string& headers, const std::vector<std::string>& parts) {
  std::string text = headers + MastheadContentType() + "\n";
  for (const std::string& part : parts) text += "--XYZ\n" + part + "\n";
  return text + "--XYZ--";
}

// The content signed by the site key under SHA-1 and SHA-256, with the
// registrar as a further certificate.
inline std::string SignBySite(const std::string& content) {
  const AutoX509 site = TestPKI::LoadCertificate("site");
  const AutoEVPKey key = TestPKI::LoadKey("site");
  const AutoX509 registrar = TestPKI::LoadCertificate("registrar");
  AutoX509Stack further;
  further.Push(registrar.get());
  return MakeSignedMessage(ConstData(content), MessageSigner{site.get(), {NID_sha1, NID_sha256}}, key.get(),
                           further.Get());
}

class Fixture : public TemporaryHive {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }

  void SetUp() override {
    ASSERT_TRUE(directory_.Made());
    const AutoX509 root = TestPKI::LoadCertificate("root");
    unsigned char* der = nullptr;
    const int length = i2d_X509(root.get(), &der);
    ASSERT_GT(length, 0);
    std::ofstream(directory_.Join("root.der"), std::ios::binary).write(reinterpret_cast<const char*>(der), length);
    OPENSSL_free(der);
    ::chmod(directory_.Join("root.der").c_str(), 0644);
    Set("MainRootFile", directory_.Join("root.der"));
    Set("SHA1RootFile", directory_.Join("missing.der"));
    RegistrarIs("enterprise");
  }

  static void Set(const char* name, const std::string& value) {
    ConfigurationString(ConfigurationScope::CompanyKey, "Hestral Server", "Certificates",
                        UTF8Ref(std::string_view(name)), "")
        .Write(UTF8Ref(value));
  }

  // Makes the test registrar ("Test Registrar") the registrar of one kind:
  // "enterprise", "action", "test" or "consumer".
  static void RegistrarIs(const std::string& kind) {
    Set("EnterpriseRegistrarPrefix", kind == "enterprise" ? "Test Registrar" : "Nobody Enterprise:");
    Set("ActionRegistrarPrefix", kind == "action" ? "Test Registrar" : "Nobody Action:");
    Set("TestRegistrarName", kind == "test" ? "Test Registrar" : "Nobody Test");
    Set("ConsumerRegistrarName", kind == "consumer" ? "Test Registrar" : "Nobody Consumer");
  }
};

// The fixture with a masthead of the test site parsed.
class SiteMastheadFixture : public Fixture {
protected:
  void SetUp() override {
    Fixture::SetUp();
    const std::string text = SignBySite(MastheadEntity(SiteHeaders, {"Content-Type: text/plain\n\nName"}));
    Masthead::Parse(masthead_, ConstData(text), 7);
  }

  Masthead masthead_;
};

// A certificate for the operator's key, issued and signed by the site, valid
// from a day ago for a year; `describe` gives it its subject and extensions.
inline AutoX509 IssueBySite(long serialNumber, const std::function<void(X509*)>& describe) {
  const AutoX509 site = TestPKI::LoadCertificate("site");
  const AutoEVPKey siteKey = TestPKI::LoadKey("site");
  const AutoEVPKey key = TestPKI::LoadKey("operator");
  AutoX509 certificate(X509_new());
  X509_set_version(certificate.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), serialNumber);
  describe(certificate.get());
  X509_set_issuer_name(certificate.get(), X509_get_subject_name(site.get()));
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -86400);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 365 * 86400);
  X509_set_pubkey(certificate.get(), key.get());
  X509_sign(certificate.get(), siteKey.get(), EVP_sha256());
  return certificate;
}

}  // namespace MastheadTest
