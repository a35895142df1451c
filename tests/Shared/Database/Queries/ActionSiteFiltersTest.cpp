#include "Shared/Database/Queries/ActionSiteFilters.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

DatabaseObject Object(std::uint32_t id, bool isRemedo, std::uint32_t contentType, std::uint32_t parentID,
                      const char* remedoType = nullptr) {
  DatabaseObject object;
  object.SiteID = 3;
  object.ID = id;
  object.IsRemedo = isRemedo;
  object.ContentType = contentType;
  object.ParentID = parentID;
  if (remedoType != nullptr) object.SetField("Remedo Type", UTF8Ref(std::string_view(remedoType)));
  return object;
}

std::vector<ActionSiteObjectKey> Keys(const ActionSiteObjectMap& objects) {
  std::vector<ActionSiteObjectKey> keys;
  for (const auto& entry : objects) keys.push_back(entry.first);
  return keys;
}

TEST(ActionSiteFiltersTest, EachFilterKeepsItsKind) {
  DatabaseObject overrideProperty = Object(7, false, 5, 0);
  overrideProperty.SetField("IsPropertyOverride", "1");
  const std::vector<DatabaseObject> rows = {
      Object(1, true, 0, 0, "ComputerGroup"), Object(2, true, 0, 1, "ComputerGroup"),
      Object(3, true, 0, 0, "computergroup"), Object(4, false, 5, 0),
      Object(5, false, 5, 9),                 overrideProperty,
      Object(6, false, 6, 1),                 Object(0, false, 6, 0),
  };
  const ActionSiteRemedoSetFilter::RemedoSet remedos = {{3, 3}, {3, 4}, {4, 1}};
  struct Case {
    const char* name;
    std::function<std::unique_ptr<RowReceiver<DatabaseObject>>(ActionSiteObjectMap&)> make;
    std::vector<ActionSiteObjectKey> kept;
  };
  const std::vector<Case> cases = {
      {"map", [](ActionSiteObjectMap& m) { return std::make_unique<MakeMap>(m); },
       {{0, false}, {1, true}, {2, true}, {3, true}, {4, false}, {5, false}, {6, false}, {7, false}}},
      {"groups", [](ActionSiteObjectMap& m) { return std::make_unique<ActionSiteComputerGroupsFilter>(m); },
       {{1, true}}},
      {"remedo set",
       [&](ActionSiteObjectMap& m) { return std::make_unique<ActionSiteRemedoSetFilter>(m, remedos); },
       {{3, true}}},
      {"properties", [](ActionSiteObjectMap& m) { return std::make_unique<ActionSitePropertiesFilter>(m); },
       {{4, false}}},
      {"question sets", [](ActionSiteObjectMap& m) { return std::make_unique<ActionSiteQuestionSetFilter>(m); },
       {{6, false}}},
  };
  for (const Case& c : cases) {
    ActionSiteObjectMap objects;
    const auto receiver = c.make(objects);
    receiver->BeginRows();
    for (const DatabaseObject& row : rows) receiver->Row(row);
    receiver->EndRows();
    EXPECT_EQ(Keys(objects), c.kept) << c.name;
  }
}

TEST(ActionSiteFiltersTest, ALaterRowOfTheSameKeyReplacesTheEarlier) {
  ActionSiteObjectMap objects;
  MakeMap map(objects);
  DatabaseObject first = Object(1, true, 0, 0);
  first.Name.Assign("first");
  DatabaseObject second = Object(1, true, 0, 0);
  second.Name.Assign("second");
  map.Row(first);
  map.Row(Object(1, false, 7, 0));
  map.Row(second);
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects.at({1, true}).Name.ToStdString(), "second");
}

}  // namespace
