#include "Shared/Portable/Settings/ConfigurationNumber.h"

#include "tests/Shared/Portable/Settings/UserAndMachineHives.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

using ConfigurationNumberTest = UserAndMachineHives;

constexpr std::uint32_t Default = 12345;

// The company key is written here under other letter cases and without the
// Wow6432Node level, which name the same key.
TEST_F(ConfigurationNumberTest, CompanyKeyValuesAreDwords) {
  const std::string key = "SOFTWARE\\Orvane\\ORVRelay\\HTTPServer";
  struct Case {
    const char* what;
    std::uint32_t type;
    std::string bytes;
    std::uint32_t expected;
  } cases[] = {
      {"a dword", REG_DWORD, DwordBytes(0), 0},
      {"the largest dword", REG_DWORD, DwordBytes(0xFFFFFFFFu), 0xFFFFFFFFu},
      {"a numeral as text", REG_SZ, TextBytes("7"), Default},
      {"a qword", REG_QWORD, DwordBytes(7) + DwordBytes(0), Default},
      {"four binary bytes", REG_BINARY, DwordBytes(7), Default},
      {"a dword of three bytes", REG_DWORD, DwordBytes(7).substr(0, 3), Default},
  };
  for (const Case& c : cases) {
    StoreValue(key, "writeminidumps", c.type, c.bytes);
    const ConfigurationNumber setting(ConfigurationScope::CompanyKey, "ORVRelay", "HTTPServer", "WriteMiniDumps",
                                      Default);
    EXPECT_EQ(setting.Value(), c.expected) << c.what;
  }
  // A value of the section's key itself, with no subsection.
  StoreValue("Software\\Wow6432Node\\Orvane", "MaxDumpFiles", REG_DWORD, DwordBytes(3));
  EXPECT_EQ(ConfigurationNumber(ConfigurationScope::CompanyKey, "", "", "MaxDumpFiles", 5).Value(), 3u);
}

TEST_F(ConfigurationNumberTest, ClientSettingsAreDecimalTexts) {
  const std::string key =
      "Software\\Orvane\\HestralClient\\Settings\\Client\\_ORVRelay_UploadManager_BufferDirectoryMaxSize";
  struct Case {
    std::uint32_t type;
    std::string bytes;
    std::uint32_t expected;
  } cases[] = {
      {REG_SZ, TextBytes("12"), 12},
      {REG_SZ, TextBytes("4294967295"), 4294967295u},
      {REG_SZ, TextBytes("007"), 7},
      {REG_SZ, TextBytes("4294967296"), Default},
      {REG_SZ, TextBytes("-1"), Default},
      {REG_SZ, TextBytes("+5"), Default},
      {REG_SZ, TextBytes(" 7"), Default},
      {REG_SZ, TextBytes("12a"), Default},
      {REG_SZ, TextBytes(""), Default},
      {REG_DWORD, DwordBytes(12), Default},
      {REG_EXPAND_SZ, TextBytes("12"), Default},
  };
  for (const Case& c : cases) {
    StoreValue(key, "value", c.type, c.bytes);
    const ConfigurationNumber setting(ConfigurationScope::ClientSetting, "ORVRelay", "UploadManager",
                                      "BufferDirectoryMaxSize", Default);
    EXPECT_EQ(setting.Value(), c.expected) << c.bytes;
  }
  // The same 32 bits read as a signed number.
  const auto signedValue = [&](const std::string& text) {
    StoreValue(key, "value", REG_SZ, TextBytes(text));
    return ConfigurationNumber(ConfigurationScope::ClientSetting, "ORVRelay", "UploadManager",
                               "BufferDirectoryMaxSize", Default)
        .SignedValue();
  };
  EXPECT_EQ(signedValue("4294967295"), -1);
  EXPECT_EQ(signedValue("2147483648"), -2147483647 - 1);
  EXPECT_EQ(signedValue("2147483647"), 2147483647);
}

// Scope 0 reads the current user's hive; scope 3 the client setting key whose
// name starts with two underscores. Neither reads the other scopes' places.
TEST_F(ConfigurationNumberTest, UserAndHiddenClientSettingScopes) {
  StoreUserValue("Software\\Orvane\\Hestral Console\\Login", "Attempts", REG_DWORD, DwordBytes(4));
  StoreValue("Software\\Orvane\\Hestral Console\\Login", "Attempts", REG_DWORD, DwordBytes(5));
  StoreValue(std::string(ClientSettingsKeyPath) + "\\__Relay_Control_Server1", "value", REG_SZ, TextBytes("6"));
  StoreValue(std::string(ClientSettingsKeyPath) + "\\_Relay_Control_Server1", "value", REG_SZ, TextBytes("7"));
  EXPECT_EQ(ConfigurationNumber(ConfigurationScope::UserCompanyKey, "Hestral Console", "Login", "Attempts", 0).Value(),
            4u);
  EXPECT_EQ(ConfigurationNumber(ConfigurationScope::CompanyKey, "Hestral Console", "Login", "Attempts", 0).Value(), 5u);
  EXPECT_EQ(ConfigurationNumber(ConfigurationScope::HiddenClientSetting, "Relay", "Control", "Server1", 0).Value(), 6u);
  EXPECT_EQ(ConfigurationNumber(ConfigurationScope::ClientSetting, "Relay", "Control", "Server1", 0).Value(), 7u);

  // A scope 3 number is decimal text like scope 2's.
  StoreValue(std::string(ClientSettingsKeyPath) + "\\__Relay_Control_Server1", "value", REG_SZ, TextBytes("+6"));
  EXPECT_EQ(ConfigurationNumber(ConfigurationScope::HiddenClientSetting, "Relay", "Control", "Server1", 9).Value(), 9u);
}

TEST_F(ConfigurationNumberTest, WriteStoresEachScopesFormAndRefusesTheRest) {
  struct Case {
    ConfigurationScope scope;
    bool user;
    const char* key;
    const char* valueName;
    std::uint32_t type;
    std::string bytes;
  } cases[] = {
      {ConfigurationScope::UserCompanyKey, true, "Software\\Orvane\\Admin\\Tool", "Width", REG_DWORD,
       DwordBytes(0xFFFFFFFFu)},
      {ConfigurationScope::CompanyKey, false, "Software\\Orvane\\Admin\\Tool", "Width", REG_DWORD,
       DwordBytes(0xFFFFFFFFu)},
      {ConfigurationScope::ClientSetting, false,
       "Software\\Orvane\\HestralClient\\Settings\\Client\\_Admin_Tool_Width", "value", REG_SZ,
       TextBytes("4294967295")},
  };
  for (const Case& c : cases) {
    ConfigurationNumber setting(c.scope, "Admin", "Tool", "Width", 3);
    setting.Write(0xFFFFFFFFu);
    EXPECT_EQ(setting.SignedValue(), -1) << c.key;
    RegistryValue stored;
    const RegistryKey key = OpenExistingRegistryKey(c.user ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE,
                                                   std::string_view(c.key), KEY_READ);
    ASSERT_EQ(TryQueryRegistryValue(key, std::string_view(c.valueName), stored), ERROR_SUCCESS) << c.key;
    EXPECT_EQ(stored.type, c.type) << c.key;
    EXPECT_EQ(std::string(stored.data.begin(), stored.data.end()), c.bytes) << c.key;
    EXPECT_EQ(ConfigurationNumber(c.scope, "Admin", "Tool", "Width", 3).Value(), 0xFFFFFFFFu) << c.key;
  }
  // Zero is written as one digit.
  ConfigurationNumber(ConfigurationScope::ClientSetting, "Admin", "Tool", "Width", 3).Write(0);
  EXPECT_EQ(StoredValue("Software\\Orvane\\HestralClient\\Settings\\Client\\_Admin_Tool_Width", "value").data,
            std::vector<std::uint8_t>({'0', 0}));

  for (const int scope : {3, -1, 4}) {
    ConfigurationNumber setting(static_cast<ConfigurationScope>(scope), "Admin", "Tool", "Width", 3);
    EXPECT_THROW(setting.Write(8), ConfigurationNumberWriteError) << scope;
    EXPECT_EQ(setting.Value(), 3u) << scope;
  }
  EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE,
                                 "Software\\Orvane\\HestralClient\\Settings\\Client\\__Admin_Tool_Width"));
}

TEST_F(ConfigurationNumberTest, AbsentValuesGiveTheDefault) {
  // No hive file at all; reading makes none.
  EXPECT_EQ(ConfigurationNumber(ConfigurationScope::CompanyKey, "ORVRelay", "Log", "Verbose", 7).Value(), 7u);
  EXPECT_EQ(ConfigurationNumber(ConfigurationScope::ClientSetting, "ORVRelay", "Log", "Verbose", 7).Value(), 7u);
  EXPECT_FALSE(std::filesystem::exists(directory_.Join("registry.db")));

  // The key without the value, and a deleted client setting, which keeps only
  // its effective date.
  StoreValue("Software\\Orvane\\ORVRelay\\Log", "Other", REG_DWORD, DwordBytes(1));
  StoreValue("Software\\Orvane\\HestralClient\\Settings\\Client\\_ORVRelay_Log_Verbose", "effective date", REG_SZ,
             TextBytes("Mon, 01 Jan 2024 00:00:00 +0000"));
  EXPECT_EQ(ConfigurationNumber(ConfigurationScope::CompanyKey, "ORVRelay", "Log", "Verbose", 7).Value(), 7u);
  EXPECT_EQ(ConfigurationNumber(ConfigurationScope::ClientSetting, "ORVRelay", "Log", "Verbose", 7).Value(), 7u);

  // One scope's value is not the other's.
  StoreValue("Software\\Orvane\\ORVRelay\\Log", "Verbose", REG_DWORD, DwordBytes(1));
  EXPECT_EQ(ConfigurationNumber(ConfigurationScope::CompanyKey, "ORVRelay", "Log", "Verbose", 7).Value(), 1u);
  EXPECT_EQ(ConfigurationNumber(ConfigurationScope::ClientSetting, "ORVRelay", "Log", "Verbose", 7).Value(), 7u);

  // Scopes outside 0 to 3 read nothing.
  for (const int scope : {-1, 4})
    EXPECT_EQ(ConfigurationNumber(static_cast<ConfigurationScope>(scope), "ORVRelay", "Log", "Verbose", 7).Value(), 7u)
        << scope;
}

}  // namespace
