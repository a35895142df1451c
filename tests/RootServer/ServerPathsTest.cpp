#include "RootServer/ServerPaths.h"

#include "Shared/Portable/Settings/ConfigurationString.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Support/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class ServerPathsTest : public ::testing::Test {
protected:
  static void Configure(UTF8Ref app, UTF8Ref mod, UTF8Ref var, UTF8Ref text) {
    ConfigurationString(ConfigurationScope::CompanyKey, app, mod, var, UTF8Ref()).Write(text);
  }
  static std::string PathOf(const FileLocation& location) { return location.Path().ToStdString(); }

  TemporaryDirectory directory_;
  ScopedEnvironmentVariable hive_{"ORV_REGISTRY", directory_.Join("registry.db")};
};

TEST_F(ServerPathsTest, MissingOrEmptyRequiredValuesRaiseNamingTheValue) {
  struct Case {
    std::function<FileLocation()> get;
    const char* message;
  } cases[] = {
      {GetStoragePath, "Hestral Server/StoragePath regkey missing"},
      {GetServerFolder, "Hestral Server/HestralServerFolder regkey missing"},
      {GetServerReferenceFolder, "Hestral Server/HestralServerFolder regkey missing"},
      {GetClientStoragePath, "HestralClient/StoragePath regkey missing"},
      {GetClientKeyStoragePath, "HestralClient/StoragePath regkey missing"},
  };
  const auto check = [&] {
    for (const Case& c : cases) {
      try {
        c.get();
        ADD_FAILURE() << "no exception for " << c.message;
      } catch (const MissingRegistrySetting& missing) {
        EXPECT_STREQ(missing.what(), c.message);
      }
    }
  };
  check();
  Configure("Hestral Server", "GlobalOptions", "StoragePath", "");
  Configure("Hestral Server", "", "HestralServerFolder", "");
  Configure("HestralClient", "GlobalOptions", "StoragePath", "");
  check();
}

TEST_F(ServerPathsTest, FoldersComeFromTheRegistryWithOneTrailingSeparatorDropped) {
  Configure("Hestral Server", "GlobalOptions", "StoragePath", "/var/lib/hestral/server/");
  Configure("Hestral Server", "", "HestralServerFolder", "/opt/hestral/server");
  Configure("HestralClient", "GlobalOptions", "StoragePath", "/var/lib/hestral/client\\");
  EXPECT_EQ(PathOf(GetStoragePath()), "/var/lib/hestral/server");
  EXPECT_EQ(PathOf(GetServerFolder()), "/opt/hestral/server");
  EXPECT_EQ(PathOf(GetServerReferenceFolder()), "/opt/hestral/server/Reference");
  EXPECT_EQ(PathOf(GetClientStoragePath()), "/var/lib/hestral/client");
  EXPECT_EQ(PathOf(GetClientKeyStoragePath()), "/var/lib/hestral/client/KeyStorage");

  // Read anew at every call.
  Configure("Hestral Server", "GlobalOptions", "StoragePath", "/srv/storage");
  EXPECT_EQ(PathOf(GetStoragePath()), "/srv/storage");
}

TEST_F(ServerPathsTest, KeyStorageFilesAreEmptyWithoutTheClientStorageValue) {
  const std::function<FileLocation()> files[] = {GetClientCertificatePath, GetClientCACertificatePath, GetClientKeyPath,
                                                 GetLegacyClientCertificatePath, GetLegacyClientCACertificatePath};
  for (const auto& file : files) EXPECT_TRUE(file().Empty());

  Configure("HestralClient", "GlobalOptions", "StoragePath", "/var/lib/hestral/client");
  const char* names[] = {"__ClientCertificate.crt", "__ClientCACertificate.crt", "__EncryptedClientKey.pvk",
                         "__ClientCertLegacy.crt", "__ClientCACertLegacy.crt"};
  for (std::size_t i = 0; i < std::size(files); ++i)
    EXPECT_EQ(PathOf(files[i]()), std::string("/var/lib/hestral/client/KeyStorage/") + names[i]);
}

}  // namespace
