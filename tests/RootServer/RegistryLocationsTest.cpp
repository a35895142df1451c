#include "RootServer/RegistryLocations.h"

#include <gtest/gtest.h>

#include <string>

// A relay-style setting's key is the prefix followed by "{app}_{mod}_{var}",
// so the prefix must end exactly at the "_" that leads the name.
TEST(RegistryLocationsTest, RelaySettingKeyOfTheUploadForwarder) {
  const std::string key = std::string(RelaySettingsRegistryPrefix) + "ORVRelay_" + std::string(UploadManagerName) +
                          "_BufferDirectoryMaxSize";
  EXPECT_EQ(key, "Software\\Wow6432Node\\Orvane\\HestralClient\\Settings\\Client\\_ORVRelay_UploadManager_"
                 "BufferDirectoryMaxSize");
}

TEST(RegistryLocationsTest, ScopeRootsEndWithASeparator) {
  EXPECT_EQ(std::string(ProductRegistryRoot) + "App\\Mod", "Software\\Orvane\\App\\Mod");
  EXPECT_EQ(std::string(ProductRegistryRoot32) + "App\\Mod", "Software\\Wow6432Node\\Orvane\\App\\Mod");
  EXPECT_TRUE(PostResultsRegistryKey.starts_with(ProductRegistryRoot32));
  EXPECT_EQ(ProductFamilyName, "Orvane");
  EXPECT_EQ(DefaultUploadParentPath, "/cgi-bin/ovhestral/postfile.exe");
}

TEST(RegistryLocationsTest, UploadBufferDefaultsToAFolderOfTheServerFolder) {
  EXPECT_EQ(DefaultUploadBufferDir(FileLocation(UTF8Ref("/opt/hestral/server"))).GetNativePath(),
            "/opt/hestral/server/UploadManagerData/BufferDir");
}
