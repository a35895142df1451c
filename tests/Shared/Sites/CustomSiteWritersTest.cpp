#include "Shared/Sites/CustomSiteWriters.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

AutoUString<UTF8> Text(const char* text) { return AutoUString<UTF8>(UTF8Ref(std::string_view(text))); }

TEST(CustomSiteWritersTest, SitesAndOperatorsMatchIgnoringCase) {
  CustomSiteWritersMap writers;
  const CustomSiteName tools(UTF8Ref("Tools"));
  CustomSiteWriterEntry entry{tools, Text("Alice"), {}};
  entry.grants[5].isOwner = 1;
  writers[tools].insert_or_assign(entry.operatorName, entry);

  // Replacing an entry replaces its names and all its grants.
  CustomSiteWriterEntry replacement{CustomSiteName(UTF8Ref("TOOLS")), Text("ALICE"), {}};
  replacement.grants[3].isOwner = 0;
  writers[CustomSiteName(UTF8Ref("tools"))].insert_or_assign(Text("alice"), replacement);

  ASSERT_EQ(writers.size(), 1u);
  const CustomSiteWritersOfSite& ofSite = writers.at(CustomSiteName(UTF8Ref("tOOLS")));
  ASSERT_EQ(ofSite.size(), 1u);
  const CustomSiteWriterEntry& stored = ofSite.at(Text("aLiCe"));
  EXPECT_EQ(stored.operatorName.ToStdString(), "ALICE");
  EXPECT_EQ(stored.site.Name().View(), "TOOLS");
  ASSERT_EQ(stored.grants.size(), 1u);
  EXPECT_EQ(stored.grants.begin()->first, 3);
}

TEST(CustomSiteWritersTest, SiteKeysOrderByAlternativeFirst) {
  SiteKeyMap<int> map;
  map[SiteIdentity(ComputerID{1})] = 4;
  map[SiteIdentity(UserID{Text("bob")})] = 3;
  map[SiteIdentity(CustomSiteName(UTF8Ref("a")))] = 2;
  map[SiteIdentity(DatabaseSiteID{9})] = 1;
  map[SiteIdentity(DatabaseSiteID{2})] = 0;
  std::vector<int> order;
  for (const auto& [key, value] : map) order.push_back(value);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

}  // namespace
