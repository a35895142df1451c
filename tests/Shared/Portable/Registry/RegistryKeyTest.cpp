#include "Shared/Portable/Registry/RegistryKey.h"

#include "Shared/Portable/Exceptions/WindowsError.h"
#include "Shared/Portable/Registry/RegistryValues.h"
#include "tests/Shared/Portable/Registry/TemporaryHives.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

using RegistryKeys = TemporaryHives;

std::uint32_t RaisedCode(void (*operation)()) {
  try {
    operation();
  } catch (const Windows::Error& error) {
    return error.Code();
  }
  return 0;
}

std::vector<std::string> SubkeyNames(RegistryKeyRef key) {
  std::vector<std::string> names;
  RegistrySubkeyInfo info;
  for (std::uint32_t i = 0; EnumerateRegistrySubkey(key, i, info); ++i) names.push_back(info.name.ToStdString());
  return names;
}

TEST_F(RegistryKeys, OpeningFindsKeysAndCreatingMakesThem) {
  EXPECT_EQ(RaisedCode([] { OpenExistingRegistryKey(HKEY_LOCAL_MACHINE, "Software\\Orvane", KEY_READ); }),
            ERROR_FILE_NOT_FOUND);
  RegistryKey key;
  EXPECT_EQ(TryOpenRegistryKey(HKEY_LOCAL_MACHINE, "Software\\Orvane", key, KEY_READ), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(key.IsOpen());

  const RegistryKey software = OpenRegistryKey(HKEY_LOCAL_MACHINE, "Software");
  // Relative paths below an open key fold the Wow6432Node level too.
  ASSERT_EQ(TryCreateRegistryKey(software, "Wow6432Node\\Orvane\\Hestral Server", key), ERROR_SUCCESS);
  EXPECT_EQ(key.Path(), "software\\orvane\\hestral server");
  EXPECT_TRUE(RegistryKeyExists(HKEY_LOCAL_MACHINE, "Software\\Orvane\\Hestral Server"));
  EXPECT_EQ(SubkeyNames(HKEY_LOCAL_MACHINE), (std::vector<std::string>{"Software"}));

  // An empty path opens the key itself again.
  RegistryKey again;
  ASSERT_EQ(TryOpenRegistryKey(key, "", again, KEY_ALL_ACCESS), ERROR_SUCCESS);
  EXPECT_EQ(again.Id(), key.Id());

  // Moving hands the key over.
  RegistryKey moved(std::move(again));
  EXPECT_FALSE(again.IsOpen());
  EXPECT_EQ(moved.Id(), key.Id());
  RegistryValue value;
  EXPECT_EQ(TryQueryRegistryValue(again, "x", value), static_cast<std::uint32_t>(EBADF));
}

TEST_F(RegistryKeys, EnumerationsListNamesInOrderWithoutCase) {
  const RegistryKey parent = OpenRegistryKey(HKEY_LOCAL_MACHINE, "Software\\Orvane\\HestralClient\\Settings");
  for (const std::string_view name : {"b", "A", "c\\Deeper", "_x_y_z"}) OpenRegistryKey(parent, name);
  EXPECT_EQ(SubkeyNames(parent), (std::vector<std::string>{"_x_y_z", "A", "b", "c"}));

  RegistrySubkeyInfo info;
  info.name.Assign(UTF8Ref("untouched"));
  EXPECT_EQ(TryEnumerateRegistrySubkey(parent, 4, info), ERROR_NO_MORE_ITEMS);
  EXPECT_EQ(info.name.ToStdString(), "untouched");
  ASSERT_EQ(TryEnumerateRegistrySubkey(parent, 0, info), ERROR_SUCCESS);
  EXPECT_GT(info.lastWriteTime.ticks, 0u);

  const RegistryKey key = OpenRegistryKey(parent, "A");
  SetRegistryValue(key, "value", REG_SZ, ConstData(std::string_view("1")));
  SetRegistryValue(key, "Effective Date", REG_SZ, ConstData(std::string_view("2")));
  SetRegistryValue(key, "", REG_DWORD, ConstData(std::string_view("\1\0\0\0", 4)));
  std::vector<std::string> names;
  RegistryValueInfo valueInfo;
  for (std::uint32_t i = 0; EnumerateRegistryValue(key, i, valueInfo); ++i) names.push_back(valueInfo.name.ToStdString());
  EXPECT_EQ(names, (std::vector<std::string>{"", "Effective Date", "value"}));
  EXPECT_EQ(TryEnumerateRegistryValue(key, 3, valueInfo), ERROR_NO_MORE_ITEMS);
}

TEST_F(RegistryKeys, DeletesValuesAndKeysWithoutSubkeys) {
  const RegistryKey parent = OpenRegistryKey(HKEY_LOCAL_MACHINE, "Software\\Orvane\\Hestral Server\\RemoteDatabases");
  const RegistryKey leaf = OpenRegistryKey(parent, "Remote1\\Tables");
  SetRegistryValue(leaf, "Name", REG_SZ, ConstData(std::string_view("t")));

  EXPECT_EQ(TryDeleteRegistryValue(leaf, "NAME"), ERROR_SUCCESS);
  EXPECT_EQ(TryDeleteRegistryValue(leaf, "Name"), ERROR_FILE_NOT_FOUND);
  EXPECT_NO_THROW(DeleteRegistryValue(leaf, "Name"));  // already gone counts as deleted
  SetRegistryValue(leaf, "Name", REG_SZ, ConstData(std::string_view("t")));

  EXPECT_EQ(TryDeleteRegistryKey(parent, "Remote1"), static_cast<std::uint32_t>(EACCES));  // has a subkey
  EXPECT_EQ(TryDeleteRegistryKey(parent, "remote1\\TABLES"), ERROR_SUCCESS);
  EXPECT_EQ(TryDeleteRegistryKey(parent, "Remote1\\Tables"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(TryDeleteRegistryKey(HKEY_LOCAL_MACHINE, ""), static_cast<std::uint32_t>(EACCES));

  // A handle of a deleted key reaches nothing, not even a key made anew there.
  OpenRegistryKey(parent, "Remote1\\Tables");
  RegistryValue value;
  const auto deleted = static_cast<std::uint32_t>(EIDRM);
  EXPECT_EQ(TryQueryRegistryValue(leaf, "Name", value), deleted);
  EXPECT_EQ(TrySetRegistryValue(leaf, "Name", REG_SZ, {}), deleted);
  EXPECT_EQ(TryFlushRegistryKey(leaf), deleted);
  RegistryKey child;
  EXPECT_EQ(TryCreateRegistryKey(leaf, "Child", child), deleted);
  EXPECT_FALSE(RegistryValueExists(parent, "Remote1\\Tables", "Name"));

  EXPECT_EQ(TryDeleteRegistryKey(parent, "Remote1\\Tables"), ERROR_SUCCESS);
  EXPECT_EQ(TryDeleteRegistryKey(parent, "Remote1"), ERROR_SUCCESS);
  EXPECT_TRUE(SubkeyNames(parent).empty());
}

TEST_F(RegistryKeys, AKeyDoesOnlyWhatItWasOpenedFor) {
  OpenRegistryKey(HKEY_LOCAL_MACHINE, "Software\\Orvane\\Sub");
  const RegistryKey reader = OpenExistingRegistryKey(HKEY_LOCAL_MACHINE, "Software\\Orvane", KEY_READ);
  const RegistryKey writer = OpenExistingRegistryKey(HKEY_LOCAL_MACHINE, "Software\\Orvane", KEY_WRITE);
  const auto denied = static_cast<std::uint32_t>(EACCES);
  RegistryValue value;
  RegistrySubkeyInfo info;
  RegistryKey child;

  EXPECT_EQ(TrySetRegistryValue(reader, "v", REG_SZ, {}), denied);
  EXPECT_EQ(TryDeleteRegistryValue(reader, "v"), denied);
  EXPECT_EQ(TryCreateRegistryKey(reader, "New", child), denied);
  EXPECT_EQ(TryCreateRegistryKey(reader, "SUB", child), ERROR_SUCCESS);  // it exists: nothing to create
  EXPECT_EQ(TrySetRegistryValue(writer, "v", REG_SZ, {}), ERROR_SUCCESS);
  EXPECT_EQ(TryQueryRegistryValue(writer, "v", value), denied);
  EXPECT_EQ(TryEnumerateRegistrySubkey(writer, 0, info), denied);
  EXPECT_EQ(TryQueryRegistryValue(reader, "v", value), ERROR_SUCCESS);
  EXPECT_FALSE(RegistryValueExists(HKEY_LOCAL_MACHINE, "Software\\Orvane", "v", KEY_WRITE));
  EXPECT_TRUE(RegistryValueExists(HKEY_LOCAL_MACHINE, "Software\\Orvane", "v"));

  EXPECT_EQ(RaisedCode([] {
              SetRegistryValue(OpenExistingRegistryKey(HKEY_LOCAL_MACHINE, "Software", KEY_READ), "v", REG_SZ, {});
            }),
            denied);
}

TEST_F(RegistryKeys, FlushNeedsAWrittenKey) {
  // A store flushes by opening its key for writing first: a key never written
  // does not open, and its flush fails.
  RegistryKey key;
  EXPECT_EQ(TryOpenRegistryKey(HKEY_LOCAL_MACHINE, "Software\\Orvane\\Hestral Server\\GatherService", key, KEY_WRITE),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(TryFlushRegistryKey(key), static_cast<std::uint32_t>(EBADF));

  ASSERT_TRUE(WriteRegistryDword(HKEY_LOCAL_MACHINE, "Software\\Orvane\\Hestral Server\\GatherService", "Interval", 5));
  ASSERT_EQ(TryOpenRegistryKey(HKEY_LOCAL_MACHINE, "Software\\Orvane\\Hestral Server\\GatherService", key, KEY_WRITE),
            ERROR_SUCCESS);
  EXPECT_EQ(TryFlushRegistryKey(key), ERROR_SUCCESS);
}

}  // namespace
