#include "Shared/Portable/Settings/ConfigurationNumber.h"

#include "tests/Shared/Portable/Settings/TemporaryHive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using ConfigurationNumberTest = TemporaryHive;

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
}

}  // namespace
