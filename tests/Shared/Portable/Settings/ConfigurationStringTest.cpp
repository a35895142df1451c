#include "Shared/Portable/Settings/ConfigurationString.h"

#include "Shared/Portable/Registry/RegistryValues.h"
#include "tests/Shared/Portable/Settings/UserAndMachineHives.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using ConfigurationStringTest = UserAndMachineHives;

constexpr char OwnerKey[] = "Software\\Wow6432Node\\Orvane\\Hestral Server\\SessionCredentialsLogon";
constexpr char EnabledLogsKey[] = "SOFTWARE\\Orvane\\HestralClient\\Settings\\Client\\_ORVRelay_Log_EnabledLogs";

std::string LastOwner() {
  return ConfigurationString(ConfigurationScope::CompanyKey, "Hestral Server", "SessionCredentialsLogon", "LastOwner",
                             "(default)")
      .Value()
      .ToStdString();
}

std::string EnabledLogs() {
  return ConfigurationString(ConfigurationScope::ClientSetting, "ORVRelay", "Log", "EnabledLogs", "(default)")
      .Value()
      .ToStdString();
}

// Both scopes read a REG_SZ value only, up to its first zero byte.
TEST_F(ConfigurationStringTest, BothScopesReadTextValues) {
  struct Case {
    const char* what;
    std::uint32_t type;
    std::string bytes;
    const char* expected;
  } cases[] = {
      {"a text", REG_SZ, TextBytes("alice"), "alice"},
      {"an empty text", REG_SZ, TextBytes(""), ""},
      {"a text with a zero inside", REG_SZ, TextBytes(std::string("ab\0cd", 5)), "ab"},
      {"a text without its ending zero", REG_SZ, "bob", "bob"},
      {"an expandable text", REG_EXPAND_SZ, TextBytes("%HOME%"), "(default)"},
      {"several texts", REG_MULTI_SZ, TextBytes("a") + TextBytes(""), "(default)"},
      {"a dword", REG_DWORD, DwordBytes(1), "(default)"},
      {"binary bytes", REG_BINARY, "xyz", "(default)"},
  };
  for (const Case& c : cases) {
    StoreValue(OwnerKey, "LastOwner", c.type, c.bytes);
    StoreValue(EnabledLogsKey, "value", c.type, c.bytes);
    EXPECT_EQ(LastOwner(), c.expected) << c.what;
    EXPECT_EQ(EnabledLogs(), c.expected) << c.what;
  }
}

// Scope 0 is the current user's hive; scope 3 the client setting key whose
// name begins with two underscores. Writes go to the same places.
TEST_F(ConfigurationStringTest, UserAndHiddenClientSettingScopes) {
  StoreUserValue("Software\\Orvane\\Hestral Console", "LastServer", REG_SZ, TextBytes("user's"));
  StoreValue("Software\\Orvane\\Hestral Console", "LastServer", REG_SZ, TextBytes("machine's"));
  EXPECT_EQ(ConfigurationString(ConfigurationScope::UserCompanyKey, "Hestral Console", "", "LastServer", "")
                .Value()
                .ToStdString(),
            "user's");
  StoreValue(std::string(ClientSettingsKeyPath) + "\\__Relay_Control_Server1", "value", REG_SZ,
             TextBytes("https://parent:52311"));
  EXPECT_EQ(ConfigurationString(ConfigurationScope::HiddenClientSetting, "Relay", "Control", "Server1", "")
                .Value()
                .ToStdString(),
            "https://parent:52311");

  ConfigurationString(ConfigurationScope::UserCompanyKey, "Hestral Console", "", "LastServer", "").Write("other");
  AutoUString<UTF8> text;
  ASSERT_TRUE(ReadRegistryString(HKEY_CURRENT_USER, "Software\\Orvane\\Hestral Console", "LastServer", text));
  EXPECT_EQ(text.ToStdString(), "other");
  ConfigurationString(ConfigurationScope::HiddenClientSetting, "Relay", "Control", "Server1", "").Write("none");
  EXPECT_EQ(ConfigurationString(ConfigurationScope::HiddenClientSetting, "Relay", "Control", "Server1", "")
                .Value()
                .ToStdString(),
            "none");
}

TEST_F(ConfigurationStringTest, UnknownScopesReadNothingAndRefuseWrites) {
  for (const int scope : {-1, 4}) {
    ConfigurationString setting(static_cast<ConfigurationScope>(scope), "Hestral Server", "SessionCredentialsLogon",
                                "LastOwner", "(default)");
    EXPECT_EQ(setting.Value().ToStdString(), "(default)") << scope;
    EXPECT_THROW(setting.Write("bob"), ConfigurationStringWriteError) << scope;
    EXPECT_EQ(setting.Value().ToStdString(), "(default)") << scope;
  }
}

TEST_F(ConfigurationStringTest, AbsentValuesGiveTheDefault) {
  EXPECT_EQ(LastOwner(), "(default)");
  EXPECT_EQ(EnabledLogs(), "(default)");
  EXPECT_FALSE(std::filesystem::exists(directory_.Join("registry.db")));

  // A client setting is the "value" of its own key, not a value of the
  // client settings key; a deleted one keeps only its effective date.
  StoreValue("Software\\Orvane\\HestralClient\\Settings\\Client", "_ORVRelay_Log_EnabledLogs", REG_SZ,
             TextBytes("all"));
  StoreValue(EnabledLogsKey, "effective date", REG_SZ, TextBytes("Mon, 01 Jan 2024 00:00:00 +0000"));
  StoreValue(OwnerKey, "value", REG_SZ, TextBytes("alice"));
  EXPECT_EQ(LastOwner(), "(default)");
  EXPECT_EQ(EnabledLogs(), "(default)");
}

TEST_F(ConfigurationStringTest, WriteStoresTheTextAndKeepsItAsTheValue) {
  ConfigurationString owner(ConfigurationScope::CompanyKey, "Hestral Server", "SessionCredentialsLogon", "LastOwner",
                            "");
  owner.Write("alice");
  EXPECT_EQ(owner.Value().ToStdString(), "alice");
  EXPECT_EQ(LastOwner(), "alice");
  const RegistryValue stored = StoredValue(OwnerKey, "LastOwner");
  EXPECT_EQ(stored.type, REG_SZ);

  // An empty text is a value, not an absent one.
  owner.Write("");
  EXPECT_EQ(owner.Value().ToStdString(), "");
  EXPECT_EQ(LastOwner(), "");

  // A client setting is written to the "value" of its key, which is made.
  ConfigurationString logs(ConfigurationScope::ClientSetting, "ORVRelay", "Log", "EnabledLogs", "");
  logs.Write("critical,debug");
  EXPECT_EQ(EnabledLogs(), "critical,debug");
  EXPECT_EQ(StoredValue(EnabledLogsKey, "value").type, REG_SZ);
}

TEST_F(ConfigurationStringTest, AFailedWriteRaisesAndKeepsTheOldValue) {
  StoreValue(OwnerKey, "LastOwner", REG_SZ, TextBytes("alice"));
  ConfigurationString owner(ConfigurationScope::CompanyKey, "Hestral Server", "SessionCredentialsLogon", "LastOwner",
                            "");
  // A hive whose file cannot be made: its directory is a regular file.
  WriteTestFile(directory_.Join("plain"), "x");
  const ScopedEnvironmentVariable unwritable("ORV_REGISTRY", directory_.Join("plain/registry.db"));
  EXPECT_THROW(owner.Write("bob"), ConfigurationStringWriteError);
  EXPECT_EQ(owner.Value().ToStdString(), "alice");
}

}  // namespace
