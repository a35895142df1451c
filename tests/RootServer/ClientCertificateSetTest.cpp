#include "RootServer/ClientCertificateSet.h"

#include "RootServer/ServerPaths.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Settings/ConfigurationString.h"
#include "Shared/Portable/Zendrel/OpenSSL/PrivateKeyFile.h"
#include "Shared/Portable/Platform/DataProtection.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Shared/Portable/Zendrel/OpenSSL/TestPKIObjects.h"
#include "tests/Support/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// A client storage folder in a fresh directory, named by the registry, with
// a key storage into which each test puts the files it needs.
class ClientCertificateSetTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }

  void SetUp() override {
    ConfigurationString(ConfigurationScope::CompanyKey, "HestralClient", "GlobalOptions", "StoragePath", UTF8Ref())
        .Write(UTF8Ref(directory_.Join("client")));
    std::filesystem::create_directories(directory_.Join("client/KeyStorage"));
  }

  static void PutCertificate(const FileLocation& target, const std::string& member) {
    WriteTestFile(target.GetNativePath(), TestPKI::ReadFile(TestPKI::CertificatePath(member)));
  }
  static void PutKey() { WritePrivateKeyFile(TestPKI::LoadKey("client12").get(), GetClientKeyPath(), true); }

  TemporaryDirectory directory_;
  ScopedEnvironmentVariable hive_{"ORV_REGISTRY", directory_.Join("registry.db")};
  ScopedEnvironmentVariable machineKey_{"ORV_MACHINE_KEY", directory_.Join("machine.key")};
};

TEST_F(ClientCertificateSetTest, CurrentSetNeedsAllThreeFiles) {
  EXPECT_FALSE(LoadClientCertificateSet());
  PutCertificate(GetClientCertificatePath(), "client12");
  PutCertificate(GetClientCACertificatePath(), "clientca");
  // The certificates alone are no set, nor is the legacy set without the key.
  EXPECT_FALSE(LoadClientCertificateSet());
  EXPECT_FALSE(LoadLegacyClientCertificateSet());

  PutKey();
  const auto set = LoadClientCertificateSet();
  ASSERT_TRUE(set);
  EXPECT_EQ(Crypto::X509_cmp(set->certificate.get(), TestPKI::LoadCertificate("client12").get()), 0);
  EXPECT_EQ(Crypto::X509_cmp(set->authorityCertificate.get(), TestPKI::LoadCertificate("clientca").get()), 0);
  EXPECT_EQ(Crypto::X509_check_private_key(set->certificate.get(), set->key.get()), 1);
}

TEST_F(ClientCertificateSetTest, LegacySetFallsBackToTheCurrentPair) {
  PutCertificate(GetClientCertificatePath(), "client12");
  PutCertificate(GetClientCACertificatePath(), "clientca");
  PutKey();

  // Only the legacy certificate, without its authority: the current pair.
  PutCertificate(GetLegacyClientCertificatePath(), "client13-expired");
  auto legacy = LoadLegacyClientCertificateSet();
  ASSERT_TRUE(legacy);
  EXPECT_EQ(Crypto::X509_cmp(legacy->certificate.get(), TestPKI::LoadCertificate("client12").get()), 0);
  EXPECT_EQ(Crypto::X509_cmp(legacy->authorityCertificate.get(), TestPKI::LoadCertificate("clientca").get()), 0);

  // Both legacy files: the legacy pair with the current key.
  PutCertificate(GetLegacyClientCACertificatePath(), "site");
  legacy = LoadLegacyClientCertificateSet();
  ASSERT_TRUE(legacy);
  EXPECT_EQ(Crypto::X509_cmp(legacy->certificate.get(), TestPKI::LoadCertificate("client13-expired").get()), 0);
  EXPECT_EQ(Crypto::X509_cmp(legacy->authorityCertificate.get(), TestPKI::LoadCertificate("site").get()), 0);
  EXPECT_EQ(Crypto::X509_check_private_key(TestPKI::LoadCertificate("client12").get(), legacy->key.get()), 1);
}

TEST_F(ClientCertificateSetTest, UnreadableFilesRaiseTheirReadersErrors) {
  PutCertificate(GetClientCertificatePath(), "client12");
  PutCertificate(GetClientCACertificatePath(), "clientca");
  // A key in clear is not a sealed key.
  WriteTestFile(GetClientKeyPath().GetNativePath(), TestPKI::ReadFile(TestPKI::KeyPath("client12")));
  EXPECT_THROW(LoadClientCertificateSet(), ProtectedDataRejected);
  PutKey();
  WriteTestFile(GetClientCACertificatePath().GetNativePath(), "not a certificate");
  EXPECT_THROW(LoadClientCertificateSet(), PEMReadX509Failed);
}

TEST_F(ClientCertificateSetTest, NoClientStorageValueGivesNoSets) {
  ConfigurationString(ConfigurationScope::CompanyKey, "HestralClient", "GlobalOptions", "StoragePath", UTF8Ref())
      .Write(UTF8Ref());
  EXPECT_FALSE(LoadClientCertificateSet());
  EXPECT_FALSE(LoadLegacyClientCertificateSet());
}

}  // namespace
