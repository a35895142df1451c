#include "Shared/Sites/ActionSiteCustomSiteFilters.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

DatabaseObject Object(std::uint32_t id, bool isRemedo, std::uint32_t contentType, std::uint32_t parentID,
                      const char* customSite = nullptr) {
  DatabaseObject object;
  object.SiteID = 3;
  object.ID = id;
  object.IsRemedo = isRemedo;
  object.ContentType = contentType;
  object.ParentID = parentID;
  if (customSite != nullptr) object.SetField("CustomSiteName", UTF8Ref(std::string_view(customSite)));
  return object;
}

std::vector<ActionSiteObjectKey> Keep(RowReceiver<DatabaseObject>& receiver, const ActionSiteObjectMap& objects,
                                      const std::vector<DatabaseObject>& rows) {
  receiver.BeginRows();
  for (const DatabaseObject& row : rows) receiver.Row(row);
  receiver.EndRows();
  std::vector<ActionSiteObjectKey> keys;
  for (const auto& entry : objects) keys.push_back(entry.first);
  return keys;
}

TEST(ActionSiteCustomSiteFiltersTest, EachFilterKeepsLiveContentOfTheListedSites) {
  DatabaseObject operatorSiteFile = Object(9, false, 2, 0);
  operatorSiteFile.SetField("IsOperatorSite", "Yes");
  const std::vector<DatabaseObject> rows = {
      Object(1, true, 0, 0, "Patches"),   // remedo in a listed site, names differ only in case
      Object(2, true, 0, 1, "patches"),   // deleted remedo
      Object(3, true, 0, 0, "Other"),     // remedo in a site not listed
      Object(4, true, 0, 0),              // remedo of the master action site
      Object(5, false, 2, 0, "patches"),  // file in a listed site
      Object(6, false, 2, 1, "patches"),  // deleted file
      Object(0, false, 2, 0, "patches"),  // file without identity
      Object(7, false, 5, 0, "Tools"),    // a property, not a file
      Object(8, true, 2, 4, "TOOLS"),     // a remedo that is also a file
      operatorSiteFile,
  };
  const std::vector<CustomSiteName> sites = {CustomSiteName(UTF8Ref("patches")), CustomSiteName(UTF8Ref("Tools"))};
  struct Case {
    const char* name;
    std::function<std::unique_ptr<RowReceiver<DatabaseObject>>(ActionSiteObjectMap&)> make;
    std::vector<ActionSiteObjectKey> kept;
  };
  const std::vector<Case> cases = {
      {"files",
       [&](ActionSiteObjectMap& m) { return std::make_unique<ActionSiteCustomSitesFilesFilter>(m, sites); },
       {{5, false}, {8, true}}},
      {"remedos",
       [&](ActionSiteObjectMap& m) { return std::make_unique<ActionSiteCustomSitesRemedoFilter>(m, sites); },
       {{1, true}, {8, true}}},
  };
  for (const Case& c : cases) {
    ActionSiteObjectMap objects;
    const auto receiver = c.make(objects);
    EXPECT_EQ(Keep(*receiver, objects, rows), c.kept) << c.name;
  }
}

TEST(ActionSiteCustomSiteFiltersTest, AnEmptyListKeepsNothing) {
  const std::vector<CustomSiteName> none;
  ActionSiteObjectMap objects;
  ActionSiteCustomSitesRemedoFilter filter(objects, none);
  EXPECT_TRUE(Keep(filter, objects, {Object(1, true, 0, 0, "Patches"), Object(2, true, 0, 0)}).empty());
}

TEST(ActionSiteCustomSiteFiltersTest, AnInvalidSiteNameIsRefusedAndTheRowNotKept) {
  const std::vector<CustomSiteName> sites = {CustomSiteName(UTF8Ref("Patches"))};
  ActionSiteObjectMap objects;
  ActionSiteCustomSitesFilesFilter filter(objects, sites);
  EXPECT_THROW(filter.Row(Object(5, false, 2, 0, "bad \"name\"")), RequirementFailure);
  EXPECT_TRUE(objects.empty());
}

}  // namespace
