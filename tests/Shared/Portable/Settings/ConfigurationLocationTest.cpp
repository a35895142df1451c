#include "Shared/Portable/Settings/ConfigurationLocation.h"

#include "Shared/Portable/Settings/ConfigurationNumber.h"
#include "Shared/Portable/Settings/ConfigurationString.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

TEST(ConfigurationLocation, KeyAndValueNameFollowTheScope) {
  struct Case {
    ConfigurationScope scope;
    std::string_view section;
    std::string_view subsection;
    std::string_view valueName;
    const char* keyPath;
    const char* locatedName;
  } cases[] = {
      {ConfigurationScope::CompanyKey, "Hestral Server", "SessionCredentialsLogon", "LastOwner",
       "Software\\Wow6432Node\\Orvane\\Hestral Server\\SessionCredentialsLogon", "LastOwner"},
      {ConfigurationScope::CompanyKey, "ORVRelay", "", "Verbose", "Software\\Wow6432Node\\Orvane\\ORVRelay",
       "Verbose"},
      {ConfigurationScope::ClientSetting, "ORVRelay", "Log", "EnabledLogs",
       "SOFTWARE\\Wow6432Node\\Orvane\\HestralClient\\Settings\\Client\\_ORVRelay_Log_EnabledLogs", "value"},
  };
  for (const auto& c : cases) {
    const auto location = LocateConfigurationValue(c.scope, c.section, c.subsection, c.valueName);
    EXPECT_EQ(location.keyPath.ToStdString(), c.keyPath);
    EXPECT_EQ(location.valueName.ToStdString(), c.locatedName);
  }
  EXPECT_THROW(LocateConfigurationValue(static_cast<ConfigurationScope>(3), "a", "b", "c"), UnknownConfigurationScope);
}

TEST(ConfigurationLocation, AbsentSettingsGiveTheirDefaults) {
  const ConfigurationNumber verbose(ConfigurationScope::CompanyKey, "ORVRelay", "Log", "Verbose", 7);
  EXPECT_EQ(verbose.Value(), 7u);
  EXPECT_EQ(verbose.Location().keyPath.ToStdString(), "Software\\Wow6432Node\\Orvane\\ORVRelay\\Log");

  const ConfigurationString logs(ConfigurationScope::ClientSetting, "ORVRelay", "Log", "EnabledLogs", "all");
  EXPECT_EQ(logs.Value().ToStdString(), "all");
  EXPECT_EQ(logs.Location().valueName.ToStdString(), "value");
}

}  // namespace
