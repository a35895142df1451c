#include "Shared/Database/Queries/ActionSiteActions.h"
#include "tests/Shared/Database/Queries/ServerDataTestContext.h"
#include "tests/Shared/Database/Schema/RoutineTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class ActionSiteActionsTest : public RoutineTest {
protected:
  void SetUp() override {
    RoutineTest::SetUp();
    SetServer(1);
    Insert("SITENAMEMAP", {{"SiteID", "3"}, {"Sitename", "'ActionSite'"}, {"SiteURL", "'http://x/'"},
                           {"UndecoratedSitename", "'ActionSite'"}});
    connection = Connect();
  }

  void AddAction(int id, int issuer, bool deleted, const std::string& fields = "") {
    const std::string version = "'\\x0000000" + std::to_string(id) + "'::bytea";
    Insert("VERSIONS", {{"Sitename", "'ActionSite'"}, {"ID", std::to_string(id)}, {"IsRemedo", "0"},
                        {"FirstVersion", version}, {"LatestVersion", version}});
    Insert("ACTION_FLAGS", {{"ActionID", std::to_string(id)}, {"IssuerID", std::to_string(issuer)},
                            {"IsDeleted", deleted ? "1" : "0"}, {"ManyVersion", version}});
    Insert("ACTION_DEFS", {{"ID", std::to_string(id)},
                           {"Version", version},
                           {"ContentType", "7"},
                           {"Username", "'op'"},
                           {"Name", "'Action " + std::to_string(id) + "'"},
                           {"Fields", "convert_to('" + fields + "', 'UTF8')"}});
  }

  std::vector<std::uint32_t> Fetch(std::int32_t user, bool showOthers, ObjectRowErrors& errors) {
    std::vector<DatabaseObject> rows;
    VectorRowReceiver<DatabaseObject> receiver(rows);
    FetchActions(*connection, SequenceRange{0, 1u << 30}, receiver, user, showOthers, errors);
    std::vector<std::uint32_t> ids;
    for (const DatabaseObject& row : rows) {
      EXPECT_FALSE(row.IsRemedo);
      EXPECT_EQ(row.SiteID, 3);
      EXPECT_EQ(row.Sitename.ToStdString(), "ActionSite");
      ids.push_back(row.ID);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  std::unique_ptr<DatabaseConnection> connection;
};

TEST_F(ActionSiteActionsTest, AnOperatorSeesWhatItsFlagAllows) {
  AddAction(1, 5, false);
  AddAction(2, 6, false);
  AddAction(3, 5, true);
  AddAction(4, 6, false, "not a document");
  ObjectRowErrors errors;
  EXPECT_EQ(Fetch(0, true, errors), (std::vector<std::uint32_t>{1, 2}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].Description.ToStdString(), "action #4 'Action 4'");
  errors.clear();
  EXPECT_EQ(Fetch(5, false, errors), (std::vector<std::uint32_t>{1}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(ActionSiteActionsTest, TheResourceNeedsAnOperator) {
  AddAction(1, 5, false);
  ServerDataTestRequest anonymous(*connection, "/data/action-site-actions");
  EXPECT_THROW(ServeActionSiteActions(anonymous.context), ServerDataUserInfoNotDefined);
  EXPECT_EQ(anonymous.response.GetStatusCode(), 0);

  ServerDataTestRequest request(*connection, "/data/action-site-actions");
  request.user.userID = 5;
  request.user.showOtherUsersActions = false;
  ServeActionSiteActions(request.context);
  EXPECT_EQ(request.response.GetStatusCode(), 200);
  const std::string body = request.Body();
  ASSERT_GT(body.size(), 5u);
  EXPECT_EQ(body[0], '\x01');
  EXPECT_EQ(body.substr(body.size() - 5), std::string(5, '\0'));
}

}  // namespace
