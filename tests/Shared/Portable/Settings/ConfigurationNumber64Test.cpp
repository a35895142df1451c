#include "Shared/Portable/Settings/ConfigurationNumber64.h"

#include "tests/Shared/Portable/Settings/UserAndMachineHives.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ConfigurationNumber64Test = UserAndMachineHives;

constexpr std::uint64_t Default = 0x1122334455667788u;

// Scopes 0 and 1 keep the number as REG_BINARY, least significant byte first.
TEST_F(ConfigurationNumber64Test, CompanyKeyValuesAreLittleEndianBinary) {
  const std::string key = "Software\\Orvane\\Hestral Server\\Upload";
  struct Case {
    const char* what;
    std::uint32_t type;
    std::string bytes;
    std::uint64_t expected;
  } cases[] = {
      {"eight bytes", REG_BINARY, QwordBytes(0x0102030405060708u), 0x0102030405060708u},
      {"the largest number", REG_BINARY, QwordBytes(~std::uint64_t{0}), ~std::uint64_t{0}},
      {"fewer bytes are the low-order part", REG_BINARY, std::string("\x01\x02", 2), 0x0201u},
      {"nine bytes", REG_BINARY, QwordBytes(1) + std::string(1, '\0'), Default},
      {"a qword", REG_QWORD, QwordBytes(1), Default},
      {"a dword", REG_DWORD, DwordBytes(1), Default},
      {"a numeral as text", REG_SZ, TextBytes("1"), Default},
  };
  for (const Case& c : cases) {
    StoreValue(key, "MaxBytes", c.type, c.bytes);
    StoreUserValue(key, "MaxBytes", c.type, c.bytes);
    EXPECT_EQ(ConfigurationNumber64(ConfigurationScope::CompanyKey, "Hestral Server", "Upload", "MaxBytes", Default)
                  .Value(),
              c.expected)
        << c.what;
    EXPECT_EQ(ConfigurationNumber64(ConfigurationScope::UserCompanyKey, "Hestral Server", "Upload", "MaxBytes", Default)
                  .Value(),
              c.expected)
        << c.what;
  }
}

// Scopes 2 and 3 keep it as decimal text: digits only, within 64 bits.
TEST_F(ConfigurationNumber64Test, ClientSettingsAreDecimalTexts) {
  struct Case {
    std::uint32_t type;
    std::string bytes;
    std::uint64_t expected;
  } cases[] = {
      {REG_SZ, TextBytes("12"), 12},
      {REG_SZ, TextBytes("18446744073709551615"), ~std::uint64_t{0}},
      {REG_SZ, TextBytes("18446744073709551616"), Default},
      {REG_SZ, TextBytes("12a"), Default},
      {REG_SZ, TextBytes("abc"), Default},
      {REG_SZ, TextBytes("+5"), Default},
      {REG_SZ, TextBytes(" 7"), Default},
      {REG_SZ, TextBytes(""), Default},
      {REG_BINARY, QwordBytes(12), Default},
  };
  for (const Case& c : cases) {
    StoreValue(std::string(ClientSettingsKeyPath) + "\\_ORVRelay_UploadManager_BufferDirectoryMaxSize", "value", c.type,
               c.bytes);
    StoreValue(std::string(ClientSettingsKeyPath) + "\\__ORVRelay_UploadManager_BufferDirectoryMaxSize", "value",
               c.type, c.bytes);
    for (const auto scope : {ConfigurationScope::ClientSetting, ConfigurationScope::HiddenClientSetting})
      EXPECT_EQ(ConfigurationNumber64(scope, "ORVRelay", "UploadManager", "BufferDirectoryMaxSize", Default).Value(),
                c.expected)
          << c.bytes << " in scope " << static_cast<int>(scope);
  }
}

TEST_F(ConfigurationNumber64Test, AbsentValuesAndUnknownScopesGiveTheDefault) {
  for (const int scope : {-1, 0, 1, 2, 3, 4})
    EXPECT_EQ(ConfigurationNumber64(static_cast<ConfigurationScope>(scope), "A", "B", "C", Default).Value(), Default)
        << scope;
}

}  // namespace
