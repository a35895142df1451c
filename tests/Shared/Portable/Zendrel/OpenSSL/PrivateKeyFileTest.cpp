#include "Shared/Portable/Zendrel/OpenSSL/PrivateKeyFile.h"

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Platform/DataProtection.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Shared/Portable/Zendrel/OpenSSL/TestPKIObjects.h"
#include "tests/Support/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class PrivateKeyFileTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }

  FileLocation Target() const { return FileLocation(UTF8Ref(directory_.Join("key.pem"))); }
  std::string Contents() const { return TestPKI::ReadFile(directory_.Join("key.pem")); }
  // Names in the directory other than the key and the machine key.
  std::size_t StrayFiles() const {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory_.Path())) {
      const std::string name = entry.path().filename().string();
      if (name != "key.pem" && name != "machine.key") ++count;
    }
    return count;
  }

  TemporaryDirectory directory_;
  ScopedEnvironmentVariable machineKey_{"ORV_MACHINE_KEY", directory_.Join("machine.key")};
  AutoEVPKey key_ = TestPKI::LoadKey("site");
  AutoX509 site_ = TestPKI::LoadCertificate("site");
};

TEST_F(PrivateKeyFileTest, PlainAndProtectedFilesRoundTripOnlyInTheirOwnForm) {
  for (const bool protect : {false, true}) {
    SCOPED_TRACE(protect ? "protected" : "plain");
    WritePrivateKeyFile(key_.get(), Target(), protect);

    struct stat info {};
    ASSERT_EQ(::stat(directory_.Join("key.pem").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(StrayFiles(), 0u);
    const std::string stored = Contents();
    EXPECT_EQ(stored.find("PRIVATE KEY") != std::string::npos, !protect);
    EXPECT_EQ(HasProtectedDataLayout(ConstData(stored)), protect);

    const AutoEVPKey read = ReadPrivateKeyFile(Target(), protect);
    EXPECT_TRUE(CertificateMatchesKey(site_.get(), read.get()));
    if (protect)
      EXPECT_THROW(ReadPrivateKeyFile(Target(), false), ReadPrivateKeyFailed);
    else
      EXPECT_THROW(ReadPrivateKeyFile(Target(), true), ProtectedDataRejected);
  }
}

TEST_F(PrivateKeyFileTest, WritingReplacesAnExistingFileWhole) {
  std::ofstream(directory_.Join("key.pem")) << std::string(10000, 'x');
  ::chmod(directory_.Join("key.pem").c_str(), 0644);
  WritePrivateKeyFile(key_.get(), Target(), false);
  const std::string stored = Contents();
  EXPECT_EQ(stored.rfind("-----BEGIN PRIVATE KEY-----", 0), 0u);
  EXPECT_LT(stored.size(), 10000u);
  EXPECT_NE(stored.find("-----END PRIVATE KEY-----"), std::string::npos);
  struct stat info {};
  ASSERT_EQ(::stat(directory_.Join("key.pem").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(PrivateKeyFileTest, FailedWriteLeavesTargetAndNoTemporaryFile) {
  std::ofstream(directory_.Join("key.pem")) << "old";
  // The machine key path is a directory: sealing fails before any file is made.
  ScopedEnvironmentVariable unusable{"ORV_MACHINE_KEY", directory_.Path()};
  EXPECT_ANY_THROW(WritePrivateKeyFile(key_.get(), Target(), true));
  // The target is a directory: the move fails after the temporary was written.
  const FileLocation directoryTarget(UTF8Ref(directory_.Join("sub")));
  std::filesystem::create_directory(directory_.Join("sub"));
  std::ofstream(directory_.Join("sub/inside")) << "x";
  EXPECT_ANY_THROW(WritePrivateKeyFile(key_.get(), directoryTarget, false));
  EXPECT_EQ(Contents(), "old");
  EXPECT_EQ(StrayFiles(), 1u);  // only "sub"
}

TEST_F(PrivateKeyFileTest, MissingFileRaisesTheFileError) {
  EXPECT_ANY_THROW(ReadPrivateKeyFile(Target(), false));
}

}  // namespace
