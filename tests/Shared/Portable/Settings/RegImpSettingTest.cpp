#include "Shared/Portable/Settings/RegImpSetting.h"

#include "tests/Shared/Portable/Settings/SettingsTestHive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

const std::string SectionPath = "Software\\Wow6432Node\\Orvane\\HestralClient\\Settings\\Client";
const std::string KeyPath = SectionPath + "\\_ORVRelay_Log_Level";

constexpr std::int64_t Second = 1000000;
constexpr std::int64_t T = 1700000000 * Second;  // Tue, 14 Nov 2023 22:13:20 +0000

class RegImpSettingTest : public SettingsTestHive {
protected:
  // A new item, reading the registry afresh.
  static WindowsSetting Item() { return WindowsSetting(HKEY_LOCAL_MACHINE, SectionPath, "_ORVRelay_Log_Level"); }
  static std::optional<std::string> StoredValueText() { return StoredText(KeyPath, "value"); }
  static std::optional<std::string> StoredDateText() { return StoredText(KeyPath, "effective date"); }
};

TEST_F(RegImpSettingTest, ADatedWriteWinsUnlessItIsOlderThanTheStoredDate) {
  const struct {
    std::int64_t writeTime;
    bool result;
    bool older;
    const char* valueAfter;
    std::int64_t dateAfter;
  } cases[] = {
      {T + Second, true, false, "new", T + Second},
      {T, true, false, "new", T},  // an equal time is not older
      {T - Second, false, true, "old", T},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Item().Remove());
    ASSERT_TRUE(Item().SetValue("old", T));
    const auto dateTextBefore = StoredDateText();

    auto item = Item();
    bool older = !c.older;
    EXPECT_EQ(item.SetValue("new", c.writeTime, &older), c.result) << c.writeTime;
    EXPECT_EQ(older, c.older) << c.writeTime;
    // The item's cache and a fresh reading agree.
    for (auto reader : {item, Item()}) {
      EXPECT_EQ(reader.GetValue().ToStdString(), c.valueAfter) << c.writeTime;
      EXPECT_EQ(reader.GetEffectiveDate(), c.dateAfter) << c.writeTime;
      EXPECT_TRUE(reader.Exists());
      EXPECT_FALSE(reader.IsDeleted());
    }
    if (c.older) {
      EXPECT_EQ(StoredDateText(), dateTextBefore) << "an ignored write changes nothing";
    }
  }
}

TEST_F(RegImpSettingTest, AFirstWriteAndAWriteOverABadDateAlwaysWin) {
  auto fresh = Item();
  EXPECT_FALSE(fresh.Exists());
  EXPECT_EQ(fresh.GetEffectiveDate(), NoTime);
  EXPECT_TRUE(fresh.SetValue("first", T));
  EXPECT_EQ(Item().GetValue().ToStdString(), "first");

  for (const std::string_view badDate :
       {"", "yesterday", "Tue, 14 Nov 2023 22:13:20", "Wed, 14 Nov 2023 22:13:20 +0000"}) {
    ASSERT_TRUE(WriteRegistryString(HKEY_LOCAL_MACHINE, KeyPath, "effective date", badDate));
    auto item = Item();
    EXPECT_EQ(item.GetEffectiveDate(), NoTime) << badDate;
    bool older = true;
    EXPECT_TRUE(item.SetValue("any", T - 1000 * Second, &older)) << badDate;
    EXPECT_FALSE(older);
  }
}

TEST_F(RegImpSettingTest, ADeletionLeavesADatedTombstoneThatOlderWritesCannotPass) {
  ASSERT_TRUE(Item().SetValue("on", T));
  auto deleting = Item();
  bool older = true;
  ASSERT_TRUE(deleting.Delete(T + 10 * Second, &older));
  EXPECT_FALSE(older);
  EXPECT_EQ(StoredValueText(), std::nullopt);
  ASSERT_TRUE(StoredDateText().has_value());

  for (auto reader : {deleting, Item()}) {
    EXPECT_TRUE(reader.IsDeleted());
    EXPECT_TRUE(reader.Exists()) << "a tombstone is there";
    EXPECT_EQ(reader.GetValue().ToStdString(), "");
    EXPECT_EQ(reader.GetEffectiveDate(), T + 10 * Second);
  }

  // A write and a deletion that come late lose to the tombstone; their
  // answers differ, both say why.
  older = false;
  EXPECT_FALSE(Item().SetValue("late", T + 5 * Second, &older));
  EXPECT_TRUE(older);
  older = false;
  EXPECT_TRUE(Item().Delete(T + 5 * Second, &older));
  EXPECT_TRUE(older);
  EXPECT_EQ(Item().GetEffectiveDate(), T + 10 * Second);
  EXPECT_TRUE(Item().IsDeleted());

  // A newer write brings the setting back.
  EXPECT_TRUE(Item().SetValue("back", T + 10 * Second));
  EXPECT_FALSE(Item().IsDeleted());
  EXPECT_EQ(Item().GetValue().ToStdString(), "back");
}

TEST_F(RegImpSettingTest, DeletingASettingThatNeverExistedStillLeavesItsDate) {
  ASSERT_TRUE(Item().Delete(T));
  EXPECT_TRUE(Item().IsDeleted());
  EXPECT_FALSE(Item().SetValue("late", T - Second));
}

TEST_F(RegImpSettingTest, PartsWrittenAloneAreNeitherComparedNorDated) {
  ASSERT_TRUE(Item().SetValue("dated", T));
  EXPECT_TRUE(Item().SetValueOnly("plain"));
  EXPECT_EQ(Item().GetEffectiveDate(), T);
  EXPECT_EQ(Item().GetValue().ToStdString(), "plain");
  EXPECT_TRUE(Item().SetEffectiveDate(T - 100 * Second));
  EXPECT_EQ(Item().GetEffectiveDate(), T - 100 * Second);

  EXPECT_TRUE(Item().RemoveEffectiveDate());
  EXPECT_EQ(StoredDateText(), std::nullopt);
  EXPECT_TRUE(Item().RemoveEffectiveDate()) << "already gone";
  EXPECT_TRUE(Item().Exists());
  EXPECT_EQ(Item().GetEffectiveDate(), NoTime);

  EXPECT_TRUE(Item().Remove());
  EXPECT_TRUE(Subkeys(SectionPath).empty());
  EXPECT_TRUE(Item().Remove()) << "already gone";
  EXPECT_FALSE(Item().Exists());
}

TEST_F(RegImpSettingTest, AValueOfAnotherTypeIsPresentAndEmpty) {
  ASSERT_TRUE(WriteRegistryDword(HKEY_LOCAL_MACHINE, KeyPath, "value", 5));
  auto item = Item();
  EXPECT_TRUE(item.Exists());
  EXPECT_FALSE(item.IsDeleted());
  EXPECT_EQ(item.GetValue().ToStdString(), "");

  ASSERT_TRUE(Item().Remove());
  ASSERT_TRUE(EnsureRegistryKey(HKEY_LOCAL_MACHINE, KeyPath));
  EXPECT_FALSE(Item().Exists()) << "a key holding neither value nor date";
  EXPECT_FALSE(Item().IsDeleted());
}

// The date is written in the writer's zone and read back as the same instant.
TEST_F(RegImpSettingTest, TheDateIsAZonedHTTPDateOfTheSameInstant) {
  const struct {
    const char* zone;
    const char* text;
  } cases[] = {
      {"UTC0", "Tue, 14 Nov 2023 22:13:20 +0000"},
      {"IST-5:30", "Wed, 15 Nov 2023 03:43:20 +0530"},
      {"EST5", "Tue, 14 Nov 2023 17:13:20 -0500"},
  };
  for (const auto& c : cases) {
    const ScopedEnvironmentVariable zone("TZ", c.zone);
    ASSERT_TRUE(Item().SetValue("x", T));
    AutoUString<UTF8> text;
    ASSERT_TRUE(ReadRegistryString(HKEY_LOCAL_MACHINE, KeyPath, "effective date", text));
    EXPECT_EQ(text.ToStdString(), c.text);
    const ScopedEnvironmentVariable readerZone("TZ", "UTC0");
    EXPECT_EQ(Item().GetEffectiveDate(), T) << c.zone;
  }
}

}  // namespace
