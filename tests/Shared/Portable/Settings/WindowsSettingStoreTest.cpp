#include "Shared/Portable/Settings/WindowsSettingStore.h"

#include "Shared/Portable/Settings/ObfuscatePasswordText.h"
#include "Shared/Portable/Settings/RegImpSetting.h"
#include "tests/Shared/Portable/Settings/SettingsTestHive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using WindowsPlatform::WindowsSettingIterator;
using WindowsPlatform::WindowsSettingStore;

const std::string StoreKey = "Software\\Wow6432Node\\Orvane\\HestralClient\\Settings";

constexpr std::int64_t Second = 1000000;
constexpr std::int64_t T = 1700000000 * Second;

class WindowsSettingStoreTest : public SettingsTestHive {
protected:
  // Writes each name with a value of its own name.
  void Fill(const std::string& section, const std::vector<std::string>& names) {
    for (const auto& name : names) ASSERT_TRUE(store_.SetValue(section, name, name, T, nullptr)) << name;
  }
  std::vector<std::string> Walk(const std::string& section) {
    std::vector<std::string> names;
    for (auto setting = store_.IterateSection(section); !setting.AtEnd(); setting.Next())
      names.push_back(setting.Name().ToStdString());
    return names;
  }

  WindowsSettingStore store_{HKEY_LOCAL_MACHINE, StoreKey};
};

TEST_F(WindowsSettingStoreTest, SettingsAreKeysHoldingTheValueAndItsDate) {
  bool older = true;
  ASSERT_TRUE(store_.SetValue("Client", "_ORVRelay_Log_Level", "3", T, &older));
  EXPECT_FALSE(older);
  EXPECT_EQ(StoredText(StoreKey + "\\Client\\_ORVRelay_Log_Level", "value"), "3");
  EXPECT_EQ(StoredText(StoreKey + "\\Client\\_ORVRelay_Log_Level", "effective date"),
            "Tue, 14 Nov 2023 22:13:20 +0000");

  auto found = store_.FindSetting("Client", "_orvrelay_log_level");
  ASSERT_FALSE(found.AtEnd()) << "registry names match without case";
  EXPECT_EQ(found.Value().ToStdString(), "3");
  EXPECT_EQ(found.EffectiveDate(), T);
  EXPECT_TRUE(found.Exists());
  EXPECT_FALSE(found.IsDeleted());
  found.Next();
  EXPECT_TRUE(found.AtEnd()) << "a one-setting iterator holds one setting";

  EXPECT_FALSE(store_.SetValue("Client", "_ORVRelay_Log_Level", "2", T - Second, &older));
  EXPECT_TRUE(older);
  EXPECT_EQ(store_.FindSetting("Client", "_ORVRelay_Log_Level").Value().ToStdString(), "3");
}

TEST_F(WindowsSettingStoreTest, FindingAndWalkingShowTombstonesAndEmptyKeys) {
  Fill("Client", {"b", "a"});
  bool older = true;
  ASSERT_TRUE(store_.DeleteSetting("Client", "b", T + Second, &older));
  EXPECT_FALSE(older);
  ASSERT_TRUE(EnsureRegistryKey(HKEY_LOCAL_MACHINE, StoreKey + "\\Client\\empty"));

  auto deleted = store_.FindSetting("Client", "b");
  ASSERT_FALSE(deleted.AtEnd());
  EXPECT_TRUE(deleted.IsDeleted());
  EXPECT_EQ(deleted.EffectiveDate(), T + Second);
  EXPECT_TRUE(store_.FindSetting("Client", "empty").AtEnd()) << "neither value nor date";
  EXPECT_TRUE(store_.FindSetting("Client", "never").AtEnd());
  EXPECT_TRUE(store_.FindSetting("Nowhere", "a").AtEnd());
  for (const auto& [section, name] : {std::pair<std::string, std::string>{"", "a"}, {"Client", ""}}) {
    const auto none = store_.FindSetting(section, name);
    EXPECT_FALSE(none.HasWalk());
    EXPECT_TRUE(none.AtEnd());
  }

  EXPECT_EQ(Walk("Client"), (std::vector<std::string>{"a", "b", "empty"}));
  EXPECT_TRUE(Walk("Nowhere").empty());

  // A copy walks on by itself from where the original stood.
  auto original = store_.IterateSection("Client");
  original.Next();
  auto copy = original;
  original.Next();
  EXPECT_EQ(copy.Name().ToStdString(), "b");
  EXPECT_TRUE(copy.IsDeleted());
  EXPECT_EQ(original.Name().ToStdString(), "empty");
}

TEST_F(WindowsSettingStoreTest, PasswordSettingsAreNeverStoredInTheClear) {
  const struct {
    std::string_view name;
    bool valueOnly;
  } cases[] = {
      {"EmailServerPassword", false},
      {"_ORVRelay_Comm_KeyExchangePassword", false},
      {"_orvserver_database_password", false},
      {"_ORVClient_Comm_ProxyPass", true},
  };
  const std::string password = "correct horse battery staple";
  for (const auto& c : cases) {
    ASSERT_TRUE(c.valueOnly ? store_.SetValueOnly("Client", c.name, password)
                            : store_.SetValue("Client", c.name, password, T, nullptr))
        << c.name;
    const auto stored = StoredText(StoreKey + "\\Client\\" + std::string(c.name), "value");
    ASSERT_TRUE(stored.has_value()) << c.name;
    EXPECT_TRUE(stored->starts_with(ObfuscatedValueMarker)) << c.name;
    EXPECT_EQ(stored->find(password), std::string::npos) << c.name;
    EXPECT_EQ(DeobfuscatePasswordText(*stored).ToStdString(), password) << c.name;
  }

  // Other settings, the same names without their underscore among them, are kept as given.
  for (const std::string name : {"_ORVRelay_Log_Level", "ORVRelay_Comm_KeyExchangePassword"}) {
    ASSERT_TRUE(store_.SetValue("Client", name, password, T, nullptr));
    EXPECT_EQ(StoredText(StoreKey + "\\Client\\" + name, "value"), password) << name;
  }

  // A text in a protected form this system cannot open is refused, and nothing is written.
  EXPECT_THROW(store_.SetValue("Client", "_ORVRelay_Diagnostics_Password", "{obf}old", T, nullptr),
               textobfuscator::LegacyObfuscationException);
  EXPECT_TRUE(store_.FindSetting("Client", "_ORVRelay_Diagnostics_Password").AtEnd());
}

TEST_F(WindowsSettingStoreTest, RemovingByPrefixComparesBytesWithCase) {
  const std::vector<std::string> names = {"ClientPoll", "_ORVRelay_A", "_ORVRelay_B", "_orvrelay_c", "_Other"};
  const struct {
    std::string_view prefix;
    std::vector<std::string> kept;
  } cases[] = {
      {"", {}},
      {"_", {"ClientPoll"}},
      {"_ORVRelay_", {"_orvrelay_c", "_Other", "ClientPoll"}},
      {"nothing", {"_ORVRelay_A", "_ORVRelay_B", "_orvrelay_c", "_Other", "ClientPoll"}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(store_.RemoveSectionSettings("Client"));
    Fill("Client", names);
    ASSERT_TRUE(store_.DeleteSetting("Client", "_ORVRelay_B", T, nullptr)) << "tombstones go as well";
    EXPECT_TRUE(store_.RemoveSettingsWithPrefix("Client", c.prefix)) << c.prefix;
    EXPECT_EQ(Walk("Client"), c.kept) << c.prefix;
  }
}

TEST_F(WindowsSettingStoreTest, RemovingWhileWalkingVisitsEverySettingOnce) {
  Fill("Client", {"a", "b", "c", "d", "e"});
  std::vector<std::string> visited;
  for (auto setting = store_.IterateSection("Client"); !setting.AtEnd(); setting.Next()) {
    visited.push_back(setting.Name().ToStdString());
    if (visited.size() % 2 == 1) {
      ASSERT_TRUE(setting.Remove());
    }
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(Walk("Client"), (std::vector<std::string>{"b", "d"}));
}

TEST_F(WindowsSettingStoreTest, BulkRemovalAndDateClearingCoverEverySection) {
  EXPECT_FALSE(store_.RemoveAllSettings()) << "no store key yet";
  EXPECT_FALSE(store_.ClearEffectiveDates()) << "no store key yet";

  Fill("Client", {"a", "b"});
  Fill("Sites", {"c"});
  ASSERT_TRUE(store_.DeleteSetting("Client", "b", T, nullptr));

  EXPECT_TRUE(store_.ClearSectionEffectiveDates("Sites"));
  EXPECT_EQ(store_.FindSetting("Sites", "c").EffectiveDate(), NoTime);
  EXPECT_EQ(store_.FindSetting("Client", "a").EffectiveDate(), T);

  EXPECT_TRUE(store_.ClearEffectiveDates());
  EXPECT_EQ(store_.FindSetting("Client", "a").EffectiveDate(), NoTime);
  EXPECT_EQ(store_.FindSetting("Client", "a").Value().ToStdString(), "a");
  EXPECT_TRUE(store_.FindSetting("Client", "b").AtEnd()) << "a tombstone without its date is nothing";

  EXPECT_TRUE(store_.RemoveSetting("Client", "a"));
  EXPECT_TRUE(store_.RemoveSetting("Client", "a")) << "absent";
  EXPECT_TRUE(store_.RemoveSetting("", "a"));
  EXPECT_EQ(Walk("Client"), (std::vector<std::string>{"b"}));

  EXPECT_TRUE(store_.RemoveAllSettings());
  EXPECT_TRUE(Walk("Client").empty());
  EXPECT_TRUE(Walk("Sites").empty());
  EXPECT_EQ(Subkeys(StoreKey), (std::vector<std::string>{"Client", "Sites"})) << "sections stay";
}

TEST_F(WindowsSettingStoreTest, FlushesAnswerFalseForMissingKeysAndNeverRaise) {
  EXPECT_FALSE(store_.Flush());
  EXPECT_FALSE(store_.FlushSection("Client"));
  EXPECT_FALSE(store_.FlushSetting("Client", "a"));
  Fill("Client", {"a"});
  EXPECT_TRUE(store_.Flush());
  EXPECT_TRUE(store_.FlushSection("Client"));
  EXPECT_TRUE(store_.FlushSetting("Client", "a"));
  EXPECT_FALSE(store_.FlushSetting("Client", "b"));
}

TEST_F(WindowsSettingStoreTest, EmptyNamesWriteNothing) {
  EXPECT_FALSE(store_.SetValue("", "a", "x", T, nullptr));
  EXPECT_FALSE(store_.SetValue("Client", "", "x", T, nullptr));
  EXPECT_FALSE(store_.SetValueOnly("Client", "", "x"));
  EXPECT_FALSE(store_.SetEffectiveDate("", "a", T));
  EXPECT_FALSE(store_.DeleteSetting("Client", "", T, nullptr));
  EXPECT_TRUE(Subkeys(StoreKey).empty());
}

TEST_F(WindowsSettingStoreTest, TheProcessWideStoresLieUnderTheClientKey) {
  EXPECT_EQ(ClientSettingStore().KeyPath().ToStdString(), "Software\\Wow6432Node\\Orvane\\HestralClient\\Settings");
  EXPECT_EQ(ClientSiteSettingStore().KeyPath().ToStdString(),
            "Software\\Wow6432Node\\Orvane\\HestralClient\\Settings\\Sites");
  ASSERT_TRUE(ClientSiteSettingStore().SetValue("Site1", "Key", "v", T, nullptr));
  EXPECT_EQ(StoredText(StoreKey + "\\Sites\\Site1\\Key", "value"), "v");
}

}  // namespace
