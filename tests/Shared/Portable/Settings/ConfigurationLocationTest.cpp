#include "Shared/Portable/Settings/ConfigurationLocation.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

TEST(ConfigurationLocation, HiveKeyAndValueNameFollowTheScope) {
  struct Case {
    int scope;
    std::string_view app;
    std::string_view mod;
    std::string_view var;
    PredefinedRegistryKey hive;
    const char* keyPath;
    const char* valueName;
  } cases[] = {
      {0, "Hestral Console", "Login", "LastUser", HKEY_CURRENT_USER, "Software\\Orvane\\Hestral Console\\Login",
       "LastUser"},
      {0, "Hestral Console", "", "LastUser", HKEY_CURRENT_USER, "Software\\Orvane\\Hestral Console", "LastUser"},
      {1, "Hestral Server", "GlobalOptions", "StoragePath", HKEY_LOCAL_MACHINE,
       "Software\\Wow6432Node\\Orvane\\Hestral Server\\GlobalOptions", "StoragePath"},
      {1, "ORVRelay", "", "Verbose", HKEY_LOCAL_MACHINE, "Software\\Wow6432Node\\Orvane\\ORVRelay", "Verbose"},
      {2, "ORVRelay", "UploadManager", "BufferDirectoryMaxSize", HKEY_LOCAL_MACHINE,
       "SOFTWARE\\Wow6432Node\\Orvane\\HestralClient\\Settings\\Client\\_ORVRelay_UploadManager_BufferDirectoryMaxSize",
       "value"},
      // All three names are joined even when the module is empty.
      {2, "A", "", "V", HKEY_LOCAL_MACHINE, "SOFTWARE\\Wow6432Node\\Orvane\\HestralClient\\Settings\\Client\\_A__V",
       "value"},
      {3, "Relay", "Control", "Server1", HKEY_LOCAL_MACHINE,
       "SOFTWARE\\Wow6432Node\\Orvane\\HestralClient\\Settings\\Client\\__Relay_Control_Server1", "value"},
  };
  for (const auto& c : cases) {
    ConfigurationLocation location;
    ASSERT_TRUE(MakeSettingLocation(static_cast<ConfigurationScope>(c.scope), c.app, c.mod, c.var, location))
        << c.scope;
    EXPECT_EQ(location.hive, c.hive) << c.keyPath;
    EXPECT_EQ(location.keyPath.ToStdString(), c.keyPath);
    EXPECT_EQ(location.valueName.ToStdString(), c.valueName) << c.keyPath;
    EXPECT_EQ(location.HoldsText(), c.scope >= 2) << c.keyPath;
  }
  for (const int scope : {-1, 4}) {
    ConfigurationLocation location;
    EXPECT_FALSE(MakeSettingLocation(static_cast<ConfigurationScope>(scope), "a", "b", "c", location)) << scope;
  }
}

}  // namespace
