#include "Shared/Portable/Settings/WindowsORVSubsectionStore.h"

#include "Shared/Portable/Exceptions/WindowsError.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "tests/Shared/Portable/Settings/SettingsTestHive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

using WindowsPlatform::WindowsORVSubsectionStore;

const std::string Base = "Software\\Wow6432Node\\Orvane\\Hestral Server";
const std::string Section = Base + "\\Tests";

class WindowsORVSubsectionStoreTest : public SettingsTestHive {
protected:
  WindowsORVSubsectionStore store_{HKEY_LOCAL_MACHINE, Base, "Tests"};
};

TEST_F(WindowsORVSubsectionStoreTest, EachKindIsOneRegistryValueOfItsType) {
  ASSERT_TRUE(store_.SetString("Text", "héllo"));
  ASSERT_TRUE(store_.SetUInt32("Count", 4000000000u));
  ASSERT_TRUE(store_.SetBool("On", true));
  ASSERT_TRUE(store_.SetBool("Off", false));
  ASSERT_TRUE(store_.SetInt64("Signed", -1));
  ASSERT_TRUE(store_.SetUInt64("Unsigned", 0x0102030405060708u));
  ASSERT_TRUE(store_.SetFileLocation("Folder", FileLocation(UTF8Ref("/var/lib/hestral/gather"))));

  const struct {
    std::string_view name;
    std::uint32_t type;
    std::vector<std::uint8_t> bytes;
  } stored[] = {
      {"Text", REG_SZ, {'h', 0xC3, 0xA9, 'l', 'l', 'o', 0}},
      {"Count", REG_DWORD, {0x00, 0x28, 0x6B, 0xEE}},
      {"On", REG_DWORD, {1, 0, 0, 0}},
      {"Off", REG_DWORD, {0, 0, 0, 0}},
      {"Signed", REG_BINARY, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"Unsigned", REG_BINARY, {8, 7, 6, 5, 4, 3, 2, 1}},
  };
  for (const auto& s : stored) {
    const auto value = StoredValue(Section, std::string(s.name));
    ASSERT_TRUE(value.has_value()) << s.name;
    EXPECT_EQ(value->type, s.type) << s.name;
    EXPECT_EQ(value->data, s.bytes) << s.name;
  }

  bool found = false;
  EXPECT_EQ(store_.GetString("Text", found).ToStdString(), "héllo");
  EXPECT_TRUE(found);
  EXPECT_EQ(store_.GetUInt32("Count", found), 4000000000u);
  EXPECT_TRUE(found);
  EXPECT_TRUE(store_.GetBool("On", found));
  EXPECT_TRUE(found);
  EXPECT_FALSE(store_.GetBool("Off", found));
  EXPECT_TRUE(found);
  EXPECT_EQ(store_.GetUInt64("Signed", found, 0), std::numeric_limits<std::uint64_t>::max());
  EXPECT_TRUE(found);
  EXPECT_EQ(store_.GetInt64("Signed", found, 0), -1);
  EXPECT_TRUE(found);
  EXPECT_EQ(store_.GetUInt64("Unsigned", found, 0), 0x0102030405060708u);
  EXPECT_TRUE(found);
  EXPECT_EQ(store_.GetFileLocation("Folder", found).Path().ToStdString(), "/var/lib/hestral/gather");
  EXPECT_TRUE(found);

  // The same write again is a plain write: nothing is kept beside values.
  ASSERT_TRUE(store_.SetStringValueOnly("Text", "again"));
  EXPECT_EQ(store_.GetString("Text", found).ToStdString(), "again");
  EXPECT_TRUE(store_.ClearEffectiveDates());
}

// What the 64-bit getters make of values stored in other forms.
TEST_F(WindowsORVSubsectionStoreTest, SixtyFourBitGettersAcceptADwordOnlyWhenAsked) {
  ASSERT_TRUE(WriteRegistryDword(HKEY_LOCAL_MACHINE, Section, "Dword7", 7));
  ASSERT_TRUE(WriteRegistryDword(HKEY_LOCAL_MACHINE, Section, "DwordHigh", 0xFFFFFFFFu));
  const std::uint8_t four[] = {1, 0, 0, 0};
  ASSERT_TRUE(WriteRegistryBinary(HKEY_LOCAL_MACHINE, Section, "Binary4", ConstData(four, four + 4)));
  ASSERT_TRUE(WriteRegistryString(HKEY_LOCAL_MACHINE, Section, "Text7", "7"));

  const struct {
    std::string_view name;
    std::uint32_t flags;
    bool found;
    std::uint64_t number;
  } cases[] = {
      {"Dword7", 0, false, 0},
      {"Dword7", AcceptDword, true, 7},
      {"Dword7", AcceptUnsigned, false, 0},
      {"Dword7", AcceptDword | AcceptUnsigned, true, 7},
      // Widened without sign.
      {"DwordHigh", AcceptDword, true, 0xFFFFFFFFu},
      // Neither 8 bytes nor a REG_DWORD.
      {"Binary4", 0, false, 0},
      {"Binary4", AcceptDword, false, 0},
      {"Text7", AcceptDword, false, 0},
      {"Missing", AcceptDword, false, 0},
  };
  for (const auto& c : cases) {
    bool found = !c.found;
    const std::uint64_t number = store_.GetUInt64(c.name, found, c.flags);
    EXPECT_EQ(found, c.found) << c.name << " flags " << c.flags;
    if (c.found) {
      EXPECT_EQ(number, c.number) << c.name << " flags " << c.flags;
    }
    found = !c.found;
    const std::int64_t signedNumber = store_.GetInt64(c.name, found, c.flags);
    EXPECT_EQ(found, c.found) << c.name << " flags " << c.flags;
    if (c.found) {
      EXPECT_EQ(signedNumber, static_cast<std::int64_t>(c.number)) << c.name << " flags " << c.flags;
    }
  }
}

TEST_F(WindowsORVSubsectionStoreTest, GettersReportAbsentAndMistypedValuesAsNotFound) {
  bool found = true;
  store_.GetString("Anything", found);
  EXPECT_FALSE(found) << "no key at all";

  ASSERT_TRUE(WriteRegistryDword(HKEY_LOCAL_MACHINE, Section, "Two", 2));
  ASSERT_TRUE(WriteRegistryString(HKEY_LOCAL_MACHINE, Section, "Text", "1"));
  ASSERT_TRUE(WriteRegistryString(HKEY_LOCAL_MACHINE, Section, "Empty", ""));

  EXPECT_TRUE(store_.GetBool("Two", found)) << "any non-zero number is true";
  EXPECT_TRUE(found);
  store_.GetBool("Text", found);
  EXPECT_FALSE(found);
  store_.GetUInt32("Text", found);
  EXPECT_FALSE(found);
  store_.GetString("Two", found);
  EXPECT_FALSE(found);
  store_.GetUInt32("Missing", found);
  EXPECT_FALSE(found);

  const FileLocation empty = store_.GetFileLocation("Empty", found);
  EXPECT_TRUE(found);
  EXPECT_TRUE(empty.Empty());
  found = true;
  EXPECT_TRUE(store_.GetFileLocation("Missing", found).Empty());
  EXPECT_FALSE(found);
}

TEST_F(WindowsORVSubsectionStoreTest, FlushRaisesForASectionNeverWritten) {
  try {
    store_.Flush();
    FAIL() << "flushed a missing key";
  } catch (const Windows::Error& error) {
    EXPECT_EQ(error.Code(), ERROR_FILE_NOT_FOUND);
  }
  EXPECT_THROW(store_.FlushValue("Anything"), Windows::Error);

  ASSERT_TRUE(store_.SetUInt32("Count", 1));
  EXPECT_TRUE(store_.Flush());
  EXPECT_TRUE(store_.FlushValue("Count"));
}

TEST_F(WindowsORVSubsectionStoreTest, GatherServiceSettingsLieInTheServerKey) {
  EXPECT_EQ(GatherServiceSettings().KeyPath().ToStdString(),
            "Software\\Wow6432Node\\Orvane\\Hestral Server\\GatherService");
  ASSERT_TRUE(GatherServiceSettings().SetInt64("LastRun", 1234567890123));
  const auto stored = StoredValue("SOFTWARE\\Orvane\\Hestral Server\\GatherService", "LastRun");
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->type, REG_BINARY);
}

}  // namespace
