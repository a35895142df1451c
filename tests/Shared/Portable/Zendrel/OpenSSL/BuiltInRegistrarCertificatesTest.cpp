#include "Shared/Portable/Zendrel/OpenSSL/BuiltInRegistrarCertificates.h"

#include "Shared/Portable/Settings/ConfigurationString.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateFiles.h"
#include "Shared/Portable/Zendrel/OpenSSL/FileBIO.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "tests/Shared/Portable/Settings/TemporaryHive.h"
#include "tests/Support/TestPKI.h"

#include <gtest/gtest.h>

#include <openssl/crypto.h>
#include <openssl/x509.h>

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace {

AutoX509 Member(const std::string& name) {
  return ReadCertificatePEMFile(FileLocation(UTF8Ref(TestPKI::CertificatePath(name))));
}

class BuiltInRegistrarCertificatesTest : public TemporaryHive {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }

  void SetUp() override {
    ASSERT_TRUE(directory_.Made());
    unsigned char* der = nullptr;
    const int length = i2d_X509(registrar_.get(), &der);
    ASSERT_GT(length, 0);
    WriteTestFile(directory_.Join("registrar.der"), std::string(reinterpret_cast<const char*>(der), length));
    OPENSSL_free(der);
    ::chmod(directory_.Join("registrar.der").c_str(), 0644);
    for (const char* name : {"RegistrarOlderOneFile", "RegistrarOlderTwoFile", "RegistrarNewerFile"})
      Point(name, "missing.der");
  }

  // The setting names a file of the test directory.
  void Point(const char* setting, const std::string& file) {
    ConfigurationString(ConfigurationScope::CompanyKey, "Hestral Server", "Certificates",
                        UTF8Ref(std::string_view(setting)), "")
        .Write(UTF8Ref(directory_.Join(file)));
  }

  AutoX509 registrar_ = Member("registrar");
  AutoX509 site_ = Member("site");
};

TEST_F(BuiltInRegistrarCertificatesTest, IssuerIsFoundAmongTheRegistrarsThatAreInstalled) {
  // None installed: nothing is built in.
  BuiltInIssuer found = FindBuiltInIssuer(site_.get());
  EXPECT_FALSE(found.builtInRegistrar);
  EXPECT_FALSE(found.newerRegistrar);

  Point("RegistrarOlderTwoFile", "registrar.der");
  found = FindBuiltInIssuer(site_.get());
  EXPECT_TRUE(found.builtInRegistrar);
  EXPECT_FALSE(found.newerRegistrar);

  Point("RegistrarOlderTwoFile", "missing.der");
  Point("RegistrarNewerFile", "registrar.der");
  found = FindBuiltInIssuer(site_.get());
  EXPECT_TRUE(found.builtInRegistrar);
  EXPECT_TRUE(found.newerRegistrar);
  EXPECT_EQ(X509_cmp(BuiltInRegistrarCertificate(BuiltInRegistrar::Newer).get(), registrar_.get()), 0);

  // The registrar itself was issued by the root, which is not built in.
  found = FindBuiltInIssuer(registrar_.get());
  EXPECT_FALSE(found.builtInRegistrar);
  EXPECT_FALSE(found.newerRegistrar);
}

TEST_F(BuiltInRegistrarCertificatesTest, FilesThatAreNoCertificateOrThatOthersCanChangeAreRefused) {
  WriteTestFile(directory_.Join("registrar.pem"), TestPKI::ReadFile(TestPKI::CertificatePath("registrar")));
  Point("RegistrarNewerFile", "registrar.pem");
  EXPECT_THROW(BuiltInRegistrarCertificate(BuiltInRegistrar::Newer), CreateX509Failed);

  Point("RegistrarNewerFile", "missing.der");
  EXPECT_THROW(BuiltInRegistrarCertificate(BuiltInRegistrar::Newer), BIO_read_filenameFailed);

  ::chmod(directory_.Join("registrar.der").c_str(), 0664);
  Point("RegistrarOlderOneFile", "registrar.der");
  EXPECT_THROW(BuiltInRegistrarCertificate(BuiltInRegistrar::OlderOne), UntrustedAnchorFile);
  EXPECT_THROW(FindBuiltInIssuer(site_.get()), UntrustedAnchorFile);
  Crypto::ERR_clear_error();
}

}  // namespace
