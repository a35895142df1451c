#include "Shared/Portable/Registry/RegistryValues.h"

#include "tests/Shared/Portable/Registry/TemporaryHives.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using RegistryValues = TemporaryHives;

constexpr std::string_view Key = "Software\\Wow6432Node\\Orvane\\Hestral Server\\Database";

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST_F(RegistryValues, AWriteCreatesItsKeyAndEveryKeyAbove) {
  EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, "Software"));
  ASSERT_TRUE(WriteRegistryString(HKEY_LOCAL_MACHINE, Key, "Password", "secret"));

  // Paths and names compare without case, and the Wow6432Node level is the
  // key above it.
  for (const std::string_view path : {"Software", "software\\orvane", "SOFTWARE\\ORVANE\\HESTRAL SERVER\\database",
                           "Software\\Wow6432Node\\Orvane", "\\Software\\Orvane\\\\Hestral Server\\"})
    EXPECT_TRUE(RegistryKeyExists(HKEY_LOCAL_MACHINE, path)) << path;
  AutoUString<UTF8> text;
  ASSERT_TRUE(ReadRegistryString(HKEY_LOCAL_MACHINE, "software\\orvane\\hestral server\\DATABASE", "PASSWORD", text));
  EXPECT_EQ(text.ToStdString(), "secret");

  RegistrySubkeyInfo info;
  const RegistryKey software = OpenExistingRegistryKey(HKEY_LOCAL_MACHINE, "SOFTWARE", KEY_READ);
  ASSERT_TRUE(EnumerateRegistrySubkey(software, 0, info));
  EXPECT_EQ(info.name.ToStdString(), "Orvane");
  EXPECT_FALSE(EnumerateRegistrySubkey(software, 1, info));

  // The user's hive is another file.
  EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, "Software"));
}

struct StoredValue {
  std::string_view label;
  std::uint32_t type;
  std::string bytes;
  // What each typed read gives; null or -1 for absent.
  const char* string;
  std::int64_t dword;
  std::int64_t uint64;
  std::int64_t binarySize;
};

TEST_F(RegistryValues, EachTypedReadTakesOnlyItsOwnTypeAndSize) {
  using namespace std::string_literals;
  const StoredValue cases[] = {
      {"string", REG_SZ, "abc\0"s, "abc", -1, -1, -1},
      {"string without its zero", REG_SZ, "abc", "abc", -1, -1, -1},
      {"string with a zero inside", REG_SZ, "ab\0cd\0"s, "ab", -1, -1, -1},
      {"empty string", REG_SZ, "", "", -1, -1, -1},
      {"expand string", REG_EXPAND_SZ, "%HOME%\0"s, nullptr, -1, -1, -1},
      {"multi string", REG_MULTI_SZ, "a\0b\0\0"s, nullptr, -1, -1, -1},
      {"dword", REG_DWORD, "\x04\x03\x02\x01", nullptr, 0x01020304, -1, -1},
      {"short dword", REG_DWORD, "\x04\x03", nullptr, -1, -1, -1},
      {"qword", REG_QWORD, "\x01\0\0\0\0\0\0\0"s, nullptr, -1, -1, -1},
      {"8-byte binary", REG_BINARY, "\x01\0\0\0\0\0\0\0"s, nullptr, -1, 1, 8},
      {"8-byte binary, high byte", REG_BINARY, "\0\0\0\0\0\0\0\x7f"s, nullptr, -1, 0x7f00000000000000, 8},
      {"4-byte binary", REG_BINARY, "\x01\0\0\0"s, nullptr, -1, -1, 4},
      {"9-byte binary", REG_BINARY, std::string(9, '\x01'), nullptr, -1, -1, 9},
  };
  const RegistryKey key = OpenRegistryKey(HKEY_LOCAL_MACHINE, Key);
  for (const auto& c : cases) {
    SetRegistryValue(key, c.label, c.type, ConstData(std::string_view(c.bytes)));

    RegistryValue raw;
    ASSERT_EQ(TryQueryRegistryValue(key, c.label, raw), ERROR_SUCCESS) << c.label;
    EXPECT_EQ(raw.type, c.type) << c.label;
    EXPECT_EQ(raw.data, Bytes(c.bytes)) << c.label;

    AutoUString<UTF8> text(UTF8Ref("untouched"));
    EXPECT_EQ(ReadRegistryString(HKEY_LOCAL_MACHINE, Key, c.label, text), c.string != nullptr) << c.label;
    EXPECT_EQ(text.ToStdString(), c.string != nullptr ? c.string : "untouched") << c.label;

    std::uint32_t dword = 77;
    EXPECT_EQ(ReadRegistryDword(HKEY_LOCAL_MACHINE, Key, c.label, dword), c.dword >= 0) << c.label;
    EXPECT_EQ(dword, c.dword >= 0 ? c.dword : 77) << c.label;

    std::uint64_t number = 77;
    EXPECT_EQ(ReadRegistryUInt64(HKEY_LOCAL_MACHINE, Key, c.label, number), c.uint64 >= 0) << c.label;
    EXPECT_EQ(number, c.uint64 >= 0 ? static_cast<std::uint64_t>(c.uint64) : 77u) << c.label;

    std::uint8_t buffer[16] = {};
    std::uint32_t size = sizeof buffer;
    EXPECT_EQ(ReadRegistryBinary(HKEY_LOCAL_MACHINE, Key, c.label, buffer, size), c.binarySize >= 0) << c.label;
    if (c.binarySize >= 0) {
      EXPECT_EQ(size, c.binarySize) << c.label;
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer), size), c.bytes) << c.label;
    }
  }
}

TEST_F(RegistryValues, QueryAsksTheSizeAndRefusesAShortBuffer) {
  ASSERT_TRUE(WriteRegistryString(HKEY_LOCAL_MACHINE, Key, "Server", "db.example"));
  std::uint32_t size = 0;
  ASSERT_TRUE(QueryRegistryValue(HKEY_LOCAL_MACHINE, Key, "Server", REG_SZ, nullptr, size));
  EXPECT_EQ(size, 11u);  // with its terminating zero

  std::uint8_t buffer[11];
  size = 4;
  EXPECT_FALSE(QueryRegistryValue(HKEY_LOCAL_MACHINE, Key, "Server", REG_SZ, buffer, size));
  EXPECT_EQ(size, 11u);
  size = sizeof buffer;
  ASSERT_TRUE(QueryRegistryValue(HKEY_LOCAL_MACHINE, Key, "Server", REG_SZ, buffer, size));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer), size), std::string("db.example", 11));

  // Another type, or a type the layer does not read, is absent.
  size = sizeof buffer;
  EXPECT_FALSE(QueryRegistryValue(HKEY_LOCAL_MACHINE, Key, "Server", REG_BINARY, buffer, size));
  SetRegistryValue(OpenRegistryKey(HKEY_LOCAL_MACHINE, Key), "Path", REG_EXPAND_SZ, ConstData(std::string_view("x")));
  EXPECT_FALSE(QueryRegistryValue(HKEY_LOCAL_MACHINE, Key, "Path", REG_EXPAND_SZ, nullptr, size));
  EXPECT_FALSE(QueryRegistryValue(HKEY_LOCAL_MACHINE, Key, "Missing", REG_SZ, nullptr, size));
  EXPECT_FALSE(QueryRegistryValue(HKEY_LOCAL_MACHINE, "Software\\Missing", "Server", REG_SZ, nullptr, size));
}

TEST_F(RegistryValues, WritesReplaceValuesOfAnyCaseAndType) {
  EXPECT_TRUE(WriteRegistryDword(HKEY_LOCAL_MACHINE, Key, "Port", 52311));
  EXPECT_TRUE(WriteRegistryBinary(HKEY_LOCAL_MACHINE, Key, "Size", std::uint64_t{0x0102030405060708}));
  EXPECT_TRUE(WriteRegistryBinary(HKEY_LOCAL_MACHINE, Key, "Blob", ConstData(std::string_view("\x01\x02")), true));
  EXPECT_TRUE(WriteRegistryDword(HKEY_LOCAL_MACHINE, Key, "Flag", 1, true));

  std::uint32_t port = 0;
  ASSERT_TRUE(ReadRegistryDword(HKEY_LOCAL_MACHINE, Key, "port", port));
  EXPECT_EQ(port, 52311u);
  std::uint64_t size = 0;
  ASSERT_TRUE(ReadRegistryUInt64(HKEY_LOCAL_MACHINE, Key, "SIZE", size));
  EXPECT_EQ(size, 0x0102030405060708u);
  RegistryValue raw;
  ASSERT_EQ(TryQueryRegistryValue(OpenRegistryKey(HKEY_LOCAL_MACHINE, Key), "Size", raw), ERROR_SUCCESS);
  EXPECT_EQ(raw.data, (std::vector<std::uint8_t>{8, 7, 6, 5, 4, 3, 2, 1}));

  // A write under another case replaces the value, which keeps its first name;
  // a write of another type replaces the type.
  EXPECT_TRUE(WriteRegistryString(HKEY_LOCAL_MACHINE, Key, "PORT", "52312"));
  EXPECT_FALSE(ReadRegistryDword(HKEY_LOCAL_MACHINE, Key, "Port", port));
  AutoUString<UTF8> text;
  ASSERT_TRUE(ReadRegistryString(HKEY_LOCAL_MACHINE, Key, "Port", text));
  EXPECT_EQ(text.ToStdString(), "52312");
  std::vector<std::string> names;
  RegistryValueInfo info;
  const RegistryKey key = OpenExistingRegistryKey(HKEY_LOCAL_MACHINE, Key, KEY_READ);
  for (std::uint32_t i = 0; EnumerateRegistryValue(key, i, info); ++i) names.push_back(info.name.ToStdString());
  EXPECT_EQ(names, (std::vector<std::string>{"Blob", "Flag", "Port", "Size"}));
}

TEST_F(RegistryValues, EnsureMakesAKeyOnlyWhenMissing) {
  EXPECT_TRUE(EnsureRegistryKey(HKEY_LOCAL_MACHINE, "Software\\Orvane\\HestralClient\\Settings\\Client\\_a_b_c"));
  EXPECT_TRUE(RegistryKeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Wow6432Node\\Orvane\\HestralClient\\Settings\\Client\\_A_B_C"));
  EXPECT_TRUE(EnsureRegistryKey(HKEY_LOCAL_MACHINE, "Software\\Orvane\\HestralClient\\Settings\\Client\\_a_b_c"));
  EXPECT_FALSE(RegistryValueExists(HKEY_LOCAL_MACHINE, "Software\\Orvane\\HestralClient\\Settings\\Client\\_a_b_c", "value"));
}

}  // namespace
