#include "Shared/Portable/Settings/ConfigurationLocation.h"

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

}  // namespace
