#include "Shared/Sites/Settings/ClientSettingReaders.h"

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Settings/WindowsSettingStore.h"
#include "tests/Shared/Portable/Settings/SettingsTestHive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

const std::string ClientKey = "SOFTWARE\\Wow6432Node\\Orvane\\HestralClient\\Settings\\Client";
constexpr char Name[] = "_ORVRelay_Test_Value";

class ClientSettingReadersTest : public SettingsTestHive {
protected:
  static void Store(const std::string& text) { ASSERT_TRUE(ClientSettingStore().SetValueOnly("Client", Name, text)); }
  static std::optional<std::string> Stored() { return StoredText(ClientKey + "\\" + Name, "value"); }
};

}  // namespace

TEST_F(ClientSettingReadersTest, NumbersAreRepairedAndWrittenBack) {
  const struct {
    std::string stored;
    std::uint32_t minimum, maximum, defaultValue;
    std::uint32_t number;
    std::string storedAfter;  // the text as it stays
  } cases[] = {
      {"  42", 0, 100, 5, 42, "  42"},
      {"\t7", 0, 100, 5, 7, "\t7"},
      {"420", 0, 100, 5, 100, "100"},
      {"42 ", 0, 100, 5, 5, "5"},
      {"4x2", 0, 100, 5, 5, "5"},
      {"-1", 0, 100, 5, 5, "5"},
      {"   ", 0, 100, 5, 5, "   "},
      {"", 0, 100, 5, 5, ""},
      {"0", 1, 10, 5, 1, "1"},
      {"x", 3, 10, 1, 3, "3"},
      {"007", 0, 100, 5, 7, "007"},
      {"4294967295", 0, 4294967295u, 5, 4294967295u, "4294967295"},
      {"99999999999999999999", 0, 4294967295u, 5, 4294967295u, "4294967295"},
      {std::string("12\0x", 4), 0, 100, 5, 12, "12"},
  };
  for (const auto& c : cases) {
    Store(c.stored);
    std::uint32_t number = 12345;
    EXPECT_TRUE(ReadClientSettingNumber(Name, c.minimum, c.maximum, c.defaultValue, number)) << c.stored;
    EXPECT_EQ(number, c.number) << c.stored;
    EXPECT_EQ(Stored(), c.storedAfter) << c.stored;
  }
}

TEST_F(ClientSettingReadersTest, AbsentSettingsGiveTheDefaultAndAreNotCreated) {
  std::uint32_t number = 0;
  EXPECT_FALSE(ReadClientSettingNumber(Name, 0, 100, 9, number));
  EXPECT_EQ(number, 9u);
  bool flag = false;
  EXPECT_FALSE(ReadClientSettingBool(Name, true, flag));
  EXPECT_TRUE(flag);
  AutoUString<UTF8> text(UTF8Ref("kept"));
  EXPECT_FALSE(ReadClientSettingText(Name, text));
  EXPECT_EQ(text.ToStdString(), "kept");
  FileLocation location;
  EXPECT_FALSE(ReadClientSettingLocation(Name, FileLocation(UTF8Ref("/default/place")), location));
  EXPECT_EQ(location.Path().View(), "/default/place");
  EXPECT_EQ(Stored(), std::nullopt);
}

TEST_F(ClientSettingReadersTest, FlagsTextsAndLocations) {
  const struct {
    const char* stored;
    bool flag;
    const char* storedAfter;
  } flags[] = {{"1", true, "1"}, {"0", false, "0"}, {"7", true, "1"}, {"yes", false, "0"}, {"", false, ""}};
  for (const auto& c : flags) {
    Store(c.stored);
    bool flag = !c.flag;
    EXPECT_TRUE(ReadClientSettingBool(Name, false, flag)) << c.stored;
    EXPECT_EQ(flag, c.flag) << c.stored;
    EXPECT_EQ(Stored(), c.storedAfter) << c.stored;
  }

  Store("/var/lib/place");
  AutoUString<UTF8> text;
  EXPECT_TRUE(ReadClientSettingText(Name, text));
  EXPECT_EQ(text.ToStdString(), "/var/lib/place");
  FileLocation location;
  EXPECT_TRUE(ReadClientSettingLocation(Name, FileLocation(UTF8Ref("/default")), location));
  EXPECT_EQ(location.Path().View(), "/var/lib/place");
}
