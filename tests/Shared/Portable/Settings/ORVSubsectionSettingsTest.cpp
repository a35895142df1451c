#include "Shared/Portable/Settings/ORVSubsectionSettings.h"

#include "Shared/Portable/Platform/Clocks.h"
#include "Shared/Portable/Settings/ClientSectionSettings.h"
#include "Shared/Portable/Settings/WindowsSettingStore.h"
#include "tests/Shared/Portable/Settings/SettingsTestHive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

const std::string ClientKey = "SOFTWARE\\Wow6432Node\\Orvane\\HestralClient\\Settings\\Client";

class ORVSubsectionSettingsTest : public SettingsTestHive {
protected:
  static ClientSectionSettingsStore& Settings() { return ClientSectionSettings(); }
  static void Store(const std::string& name, const std::string& text) {
    ASSERT_TRUE(ClientSettingStore().SetValueOnly("Client", name, text));
  }
  static std::optional<std::string> Stored(const std::string& name) {
    return StoredText(ClientKey + "\\" + name, "value");
  }
};

TEST_F(ORVSubsectionSettingsTest, OnlyTheNumeralsZeroAndOneAreFlags) {
  const struct {
    const char* text;
    bool found;
    bool flag;
  } cases[] = {
      {"1", true, true},  {"0", true, false},   {"01", true, true},  {"00", true, false},
      {"2", false, false}, {"10", false, false}, {"", false, false},  {"true", false, false},
      {"-1", false, false}, {"+1", false, false}, {" 1", false, false}, {"1 ", false, false},
      {"4294967297", false, false},
  };
  for (const auto& c : cases) {
    Store("_ORVRelay_Test_Flag", c.text);
    bool found = !c.found;
    const bool flag = Settings().GetBool("_ORVRelay_Test_Flag", found);
    EXPECT_EQ(found, c.found) << '"' << c.text << '"';
    if (c.found) {
      EXPECT_EQ(flag, c.flag) << '"' << c.text << '"';
    }
  }
  bool found = true;
  Settings().GetBool("_ORVRelay_Test_Missing", found);
  EXPECT_FALSE(found);
}

TEST_F(ORVSubsectionSettingsTest, NumbersReadFromTheirNumerals) {
  const struct {
    const char* text;
    std::optional<std::uint32_t> u32;
    std::optional<std::uint64_t> u64;
    std::optional<std::int64_t> i64;
    std::optional<std::int64_t> i64Unsigned;  // with AcceptUnsigned
  } cases[] = {
      {"42", 42, 42, 42, 42},
      {"4294967296", std::nullopt, 4294967296u, 4294967296, 4294967296},
      {"18446744073709551615", std::nullopt, std::numeric_limits<std::uint64_t>::max(), std::nullopt, -1},
      {"9223372036854775808", std::nullopt, 9223372036854775808u, std::nullopt,
       std::numeric_limits<std::int64_t>::min()},
      {"-5", std::nullopt, std::nullopt, -5, -5},
      {"+5", std::nullopt, std::nullopt, 5, 5},
      {"18446744073709551616", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    Store("_ORVRelay_Test_Number", c.text);
    bool found = false;
    const auto u32 = Settings().GetUInt32("_ORVRelay_Test_Number", found);
    EXPECT_EQ(found ? std::optional(u32) : std::nullopt, c.u32) << c.text;
    const auto u64 = Settings().GetUInt64("_ORVRelay_Test_Number", found, AcceptDword);
    EXPECT_EQ(found ? std::optional(u64) : std::nullopt, c.u64) << c.text;
    const auto i64 = Settings().GetInt64("_ORVRelay_Test_Number", found, 0);
    EXPECT_EQ(found ? std::optional(i64) : std::nullopt, c.i64) << c.text;
    const auto i64Unsigned = Settings().GetInt64("_ORVRelay_Test_Number", found, AcceptUnsigned);
    EXPECT_EQ(found ? std::optional(i64Unsigned) : std::nullopt, c.i64Unsigned) << c.text;
  }
}

TEST_F(ORVSubsectionSettingsTest, ValuesAreWrittenAsTextsDatedNow) {
  const std::int64_t before = GetCurrentUniversalTime();
  ASSERT_TRUE(Settings().SetInt64("_ORVRelay_Test_Signed", -1));
  ASSERT_TRUE(Settings().SetUInt64("_ORVRelay_Test_Big", 18446744073709551615u));
  ASSERT_TRUE(Settings().SetUInt32("_ORVRelay_Test_Small", 0));
  ASSERT_TRUE(Settings().SetBool("_ORVRelay_Test_On", true));
  ASSERT_TRUE(Settings().SetBool("_ORVRelay_Test_Off", false));
  ASSERT_TRUE(Settings().SetString("_ORVRelay_Test_Text", "hello"));
  ASSERT_TRUE(Settings().SetFileLocation("_ORVRelay_Test_Folder", FileLocation(UTF8Ref("/srv/relay/"))));
  EXPECT_EQ(Stored("_ORVRelay_Test_Signed"), "18446744073709551615");
  EXPECT_EQ(Stored("_ORVRelay_Test_Big"), "18446744073709551615");
  EXPECT_EQ(Stored("_ORVRelay_Test_Small"), "0");
  EXPECT_EQ(Stored("_ORVRelay_Test_On"), "1");
  EXPECT_EQ(Stored("_ORVRelay_Test_Off"), "0");
  EXPECT_EQ(Stored("_ORVRelay_Test_Text"), "hello");
  EXPECT_EQ(Stored("_ORVRelay_Test_Folder"), "/srv/relay");

  const std::int64_t date = ClientSettingStore().FindSetting("Client", "_ORVRelay_Test_Text").EffectiveDate();
  EXPECT_GE(date, before);
  EXPECT_LE(date, GetCurrentUniversalTime());

  bool found = false;
  EXPECT_EQ(Settings().GetFileLocation("_ORVRelay_Test_Folder", found).Path().ToStdString(), "/srv/relay");
  EXPECT_TRUE(found);
  EXPECT_TRUE(Settings().GetFileLocation("_ORVRelay_Test_Missing", found).Empty());
  EXPECT_FALSE(found);

  // A write of the value alone keeps the date.
  ASSERT_TRUE(Settings().SetStringValueOnly("_ORVRelay_Test_Text", "again"));
  EXPECT_EQ(ClientSettingStore().FindSetting("Client", "_ORVRelay_Test_Text").EffectiveDate(), date);
  EXPECT_EQ(Settings().GetString("_ORVRelay_Test_Text", found).ToStdString(), "again");
}

TEST_F(ORVSubsectionSettingsTest, ADeletedSettingIsNotFound) {
  ASSERT_TRUE(Settings().SetString("_ORVRelay_Test_Text", "hello"));
  ASSERT_TRUE(ClientSettingStore().DeleteSetting("Client", "_ORVRelay_Test_Text", GetCurrentUniversalTime() + 1000000,
                                                 nullptr));
  bool found = true;
  EXPECT_EQ(Settings().GetString("_ORVRelay_Test_Text", found).ToStdString(), "");
  EXPECT_FALSE(found);
  EXPECT_FALSE(Settings().SetString("_ORVRelay_Test_Text", "back")) << "dated now, before the tombstone";
  Settings().GetString("_ORVRelay_Test_Text", found);
  EXPECT_FALSE(found);
}

TEST_F(ORVSubsectionSettingsTest, FlushesAndDateClearingStayInTheSection) {
  EXPECT_FALSE(Settings().Flush());
  ASSERT_TRUE(Settings().SetString("_ORVRelay_Test_Text", "hello"));
  ASSERT_TRUE(ClientSettingStore().SetValue("Other", "kept", "x", 1000000, nullptr));
  EXPECT_TRUE(Settings().Flush());
  EXPECT_TRUE(Settings().FlushValue("_ORVRelay_Test_Text"));
  EXPECT_FALSE(Settings().FlushValue("_ORVRelay_Test_Missing"));

  EXPECT_TRUE(Settings().ClearEffectiveDates());
  EXPECT_EQ(StoredText(ClientKey + "\\_ORVRelay_Test_Text", "effective date"), std::nullopt);
  EXPECT_EQ(ClientSettingStore().FindSetting("Other", "kept").EffectiveDate(), 1000000);
}

}  // namespace
