// The views of the server database and the web interface's notifier
// triggers, over small seeded databases.
#include "tests/Shared/Database/Schema/RoutineTest.h"

#include "Shared/Database/Schema/DatabaseSchemaObjects.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

class Views : public RoutineTest {
protected:
  void AddOperator(int id) {
    const std::string n = std::to_string(id);
    Insert("USERINFO", {{"UserID", n}, {"Username", "'op" + n + "'"}, {"MastheadUsername", "'m" + n + "'"}});
  }
  void AddSite(int id, const std::string& name, int isDeleted = 0) {
    Insert("SITENAMEMAP", {{"SiteID", std::to_string(id)},
                           {"Sitename", "'" + name + "'"},
                           {"UndecoratedSitename", "'" + name.substr(0, name.find("__")) + "'"},
                           {"IsDeleted", std::to_string(isDeleted)}});
  }
  void AddComputer(int id, int isDeleted = 0) {
    Insert("COMPUTERS", {{"ComputerID", std::to_string(id)}, {"IsDeleted", std::to_string(isDeleted)}});
  }
  static std::string Document(const std::string& type, const std::string& more = "") {
    std::string fields;
    if (!type.empty()) fields = "<Fields><Name>Remedo Type</Name><Number>0</Number><Contents>" + type + "</Contents></Fields>";
    return "'\\x" + HexBytes(BytesOf("<Object>" + fields + more + "</Object>")).hex + "'";
  }
  static std::string Field(const std::string& name, const std::string& contents) {
    return "<Fields><Name>" + name + "</Name><Number>0</Number><Contents>" + contents + "</Contents></Fields>";
  }
  // An object of the action site in a version, the latest unless told.
  void AddLocalObject(int id, int isRemedo, const std::string& type, const std::string& name,
                      const std::string& version = "02", int parentID = 0, const std::string& more = "",
                      int contentType = 1, const std::string& username = "'u'") {
    Insert("LOCAL_OBJECT_DEFS", {{"ID", std::to_string(id)},
                                 {"IsRemedo", std::to_string(isRemedo)},
                                 {"Version", "'\\x" + version + "'"},
                                 {"ParentID", std::to_string(parentID)},
                                 {"Name", "'" + name + "'"},
                                 {"Sitename", "'ActionSite'"},
                                 {"ContentType", std::to_string(contentType)},
                                 {"Username", username},
                                 {"Fields", Document(type, more)}});
    Run("INSERT INTO VERSIONS (Sitename, ID, IsRemedo, LatestVersion, FirstVersion) VALUES ('ActionSite', " +
        std::to_string(id) + ", " + std::to_string(isRemedo) + ", '\\x02', '\\x01') ON CONFLICT DO NOTHING");
  }
  void AddExternalObject(const std::string& site, int id, int isRemedo, const std::string& type,
                         const std::string& name) {
    Insert("EXTERNAL_OBJECT_DEFS", {{"Sitename", "'" + site + "'"},
                                    {"ID", std::to_string(id)},
                                    {"IsRemedo", std::to_string(isRemedo)},
                                    {"Version", "'\\x02'"},
                                    {"Name", "'" + name + "'"},
                                    {"Fields", Document(type)}});
    Run("INSERT INTO VERSIONS (Sitename, ID, IsRemedo, LatestVersion, FirstVersion) VALUES ('" + site + "', " +
        std::to_string(id) + ", " + std::to_string(isRemedo) + ", '\\x02', '\\x02')");
  }
};

TEST_F(Views, TheSchemaHasTwentySevenViews) {
  std::set<std::string> views;
  for (const DatabaseSchemaObject& row : PostgreSQLSchemaObjects())
    if (row.objectType == SchemaObjectType::View) views.insert(std::string(row.name));
  EXPECT_EQ(views.size(), 27u);
  EXPECT_EQ(Rows("SELECT count(*) FROM information_schema.views WHERE table_schema = 'dbo'"), "27");
}

TEST_F(Views, ActionContentListsMembersUnderTheirGroupOnce) {
  const auto action = [this](int id, const std::string& parent, const std::string& site, const std::string& content,
                             int type, int isDeleted = 0) {
    Insert("ACTIONS", {{"ID", std::to_string(id)},
                       {"ParentID", parent},
                       {"SourceSiteID", site},
                       {"SourceContentID", content},
                       {"Type", std::to_string(type)},
                       {"IsDeleted", std::to_string(isDeleted)}});
  };
  action(1, "NULL", "NULL", "NULL", 2);
  action(2, "1", "5", "50", 1);
  action(3, "1", "5", "50", 1);
  action(4, "NULL", "6", "60", 0);
  action(5, "NULL", "7", "70", 0, 1);
  action(6, "NULL", "7", "NULL", 0);
  EXPECT_EQ(Rows("SELECT ActionID, SiteID, ContentID, Type FROM ACTION_CONTENT ORDER BY 1, 2, 3"),
            "1|5|50|1\n2|5|50|1\n3|5|50|1\n4|6|60|0");
}

TEST_F(Views, VisibilityInTheNumberingOfSites) {
  AddOperator(7);
  Run("INSERT INTO CONTENT_TYPES (ContentID, SiteID, Type, OldSiteID) VALUES (50, 1000, 0, 5)");
  Run("INSERT INTO REMEDO_VISIBILITY (SiteID, RemedoID, IsVisible) VALUES (5, 50, 1), (5, 51, 0)");
  Run("INSERT INTO USER_REMEDO_VISIBILITY (Username, SiteID, RemedoID, IsVisible) VALUES "
      "('m7', 5, 50, 0), ('nobody', 5, 50, 1)");
  EXPECT_EQ(Rows("SELECT SiteID, ContentID, IsVisible, Sequence > 0 FROM CONTENT_VISIBILITY"), "1000|50|1|1");
  EXPECT_EQ(Rows("SELECT UserID, SiteID, ContentID, IsVisible FROM CONTENT_VISIBILITY_USER"), "7|1000|50|0");
}

TEST_F(Views, SitePermissionsOfRolesAndOperators) {
  for (int id : {1, 2, 3, 4}) AddOperator(id);
  Insert("CUSTOM_SITES", {{"SiteID", "900"}, {"Sitename", "'cs'"}});
  const auto assignCustom = [this](int role, int privilege, int isDeleted) {
    Insert("ROLE_CUSTOM_SITE_ASSIGNMENTS", {{"RoleID", std::to_string(role)},
                                            {"Sitename", "'cs'"},
                                            {"Privilege", std::to_string(privilege)},
                                            {"IsDeleted", std::to_string(isDeleted)}});
  };
  assignCustom(1, 0, 0);
  assignCustom(2, 1, 0);
  assignCustom(3, 2, 0);
  assignCustom(4, 0, 1);
  Insert("ROLE_EXTERNAL_SITE_ASSIGNMENTS", {{"RoleID", "5"}, {"SiteID", "8"}, {"IsDeleted", "0"}});
  Insert("ROLE_EXTERNAL_SITE_ASSIGNMENTS", {{"RoleID", "6"}, {"SiteID", "8"}, {"IsDeleted", "1"}});
  EXPECT_EQ(Rows("SELECT SiteID, RoleID, Permission FROM SITE_ROLES ORDER BY RoleID"),
            "900|1|2\n900|2|1\n900|3|3\n900|4|0\n8|5|1\n8|6|0");

  // Operator 1 reads and writes, 2 owns, 3 reads and was a writer; 4 sees
  // an external site.
  Run("INSERT INTO CUSTOM_SITE_READERS (Sitename, UserID, IsDeleted) VALUES ('cs', 1, 0), ('cs', 3, 0)");
  Insert("CUSTOM_SITE_WRITERS", {{"Sitename", "'cs'"}, {"UserID", "1"}, {"IsOwner", "0"}});
  Insert("CUSTOM_SITE_WRITERS", {{"Sitename", "'cs'"}, {"UserID", "2"}, {"IsOwner", "1"}});
  Insert("CUSTOM_SITE_WRITERS", {{"Sitename", "'cs'"}, {"UserID", "3"}, {"IsOwner", "0"}, {"IsDeleted", "1"}});
  Insert("EXTERNAL_SITE_VISIBILITY", {{"SiteID", "8"}, {"Username", "'m4'"}, {"IsVisible", "1"}});
  EXPECT_EQ(Rows("SELECT SiteID, UserID, Permission FROM SITE_USERS ORDER BY SiteID, UserID"),
            "8|4|1\n900|1|2\n900|2|3\n900|3|1\n4294967297|1|3\n4294967298|2|3\n4294967299|3|3\n4294967300|4|3");
}

TEST_F(Views, ComputerRelevanceByContentKind) {
  const auto result = [this](int id, const std::string& webuiSite, const std::string& type) {
    Insert("REMEDORESULTS", {{"SiteID", "1"},
                             {"ID", std::to_string(id)},
                             {"ComputerID", "100"},
                             {"IsRelevant", "1"},
                             {"WebuiSiteID", webuiSite},
                             {"Type", type}});
  };
  result(1, "9", "0");
  result(2, "9", "1");
  result(3, "9", "2");
  result(4, "9", "3");
  result(5, "NULL", "0");
  result(6, "9", "NULL");
  EXPECT_EQ(Rows("SELECT ComputerID, SiteID, ContentID, IsRelevant FROM COMPUTER_REMEDOS ORDER BY ContentID"),
            "100|9|1|1\n100|9|2|1");
  EXPECT_EQ(Rows("SELECT ContentID FROM COMPUTER_BASELINES"), "3");
  EXPECT_EQ(Rows("SELECT ContentID FROM COMPUTER_ANALYSES"), "4");
}

class ContentViews : public Views {
protected:
  void SetUp() override {
    Views::SetUp();
    AddOperator(1);
    AddSite(1, "ActionSite");
    AddSite(2, "ext__3");
    AddSite(3, "gone", 1);
    AddLocalObject(10, 1, "", "r10", "02", 0, Field("Category", "Security") + Field("Source", "Vendor"), 1, "'m1'");
    AddLocalObject(11, 0, "Task", "t11");
    AddLocalObject(12, 0, "Baseline", "b12", "02", 0, Field("Source ID", "B-1"));
    AddLocalObject(13, 0, "Analysis", "a13");
    AddLocalObject(14, 0, "ComputerGroup", "g14");
    AddLocalObject(15, 1, "Other", "old", "01");
    AddLocalObject(15, 1, "Other", "new");
    AddLocalObject(16, 1, "", "child", "02", 1);
    AddLocalObject(17, 1, "Task", "t17");
    AddExternalObject("ext__3", 20, 1, "", "r20");
    AddExternalObject("ext__3", 21, 0, "Task", "t21");
    AddExternalObject("ext__3", 22, 1, "Task", "t22");
    AddExternalObject("gone", 30, 1, "", "r30");
  }
};

TEST_F(ContentViews, LatestContentByKind) {
  const struct {
    const char* view;
    const char* expected;
  } cases[] = {
      {"ORV_REMEDOS", "ActionSite|10|r10\nActionSite|15|new\next|20|r20"},
      {"ORV_TASKS", "ActionSite|11|t11\nActionSite|17|t17\next|22|t22"},
      {"ORV_BASELINES", "ActionSite|12|b12"},
      {"ORV_ANALYSES", "ActionSite|13|a13"},
      {"ORV_COMPUTERGROUPS", "ActionSite|14|g14"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Rows(std::string("SELECT Sitename, ID, Name FROM ") + c.view + " ORDER BY 1, 2"), c.expected) << c.view;
  EXPECT_EQ(Rows("SELECT Sitename, ID, PropertyName, PropertyValue FROM ORV_REMEDO_PROPERTIES ORDER BY 1, 2, 3"),
            "ActionSite|10|Category|Security\nActionSite|10|Source|Vendor");
  EXPECT_EQ(Rows("SELECT Sitename, ID, PropertyName, PropertyValue FROM ORV_BASELINE_PROPERTIES"),
            "ActionSite|12|Source ID|B-1");
  EXPECT_EQ(Rows("SELECT count(*) FROM ORV_TASK_PROPERTIES"), "0");
  // Every object in its latest version, the child too; the author by the
  // operator's name where the stored one is a masthead name.
  EXPECT_EQ(Rows("SELECT Sitename, ID, Name, Username FROM ORV_OBJECT_DEFS ORDER BY 1, 2"),
            "ActionSite|10|r10|op1\nActionSite|11|t11|u\nActionSite|12|b12|u\nActionSite|13|a13|u\n"
            "ActionSite|14|g14|u\nActionSite|15|new|u\nActionSite|16|child|u\nActionSite|17|t17|u\n"
            "ext__3|20|r20|\next__3|21|t21|\next__3|22|t22|\ngone|30|r30|");
}

TEST_F(ContentViews, RelevanceOfLatestContentOnLiveComputers) {
  AddComputer(100);
  AddComputer(101, 1);
  const auto result = [this](int site, int id, int computer, int relevant, const std::string& first = "NULL") {
    Insert("REMEDORESULTS", {{"SiteID", std::to_string(site)},
                             {"ID", std::to_string(id)},
                             {"ComputerID", std::to_string(computer)},
                             {"IsRelevant", std::to_string(relevant)},
                             {"FirstBecameRelevant", first}});
  };
  result(1, 10, 100, 1, "'2020-01-01 00:00:00'");
  result(1, 10, 101, 1);
  result(1, 11, 100, 0, "'2020-01-02 00:00:00'");
  result(1, 17, 100, 0);
  result(2, 20, 100, 1);
  result(1, 12, 100, 1);
  result(3, 30, 100, 1);
  EXPECT_EQ(Rows("SELECT Sitename, ID, ComputerID, Version FROM ORV_RELEVANT_REMEDOS ORDER BY 1, 2"),
            "ActionSite|10|100|02\next|20|100|02");
  EXPECT_EQ(Rows("SELECT count(*) FROM ORV_RELEVANT_TASKS"), "0");
  EXPECT_EQ(Rows("SELECT Sitename, ID, ComputerID FROM ORV_RELEVANT_BASELINES"), "ActionSite|12|100");
  EXPECT_EQ(Rows("SELECT Sitename, ID, ComputerID, FirstBecameRelevant, LastBecameRelevant, LastBecameNonRelevant, "
                 "Version FROM ORV_RELEVANT_TASK_HISTORY"),
            "ActionSite|11|100|2020-01-02 00:00:00|NULL|NULL|02");
  EXPECT_EQ(Rows("SELECT ID FROM ORV_RELEVANT_REMEDO_HISTORY ORDER BY 1"), "10\n20");
  EXPECT_EQ(Rows("SELECT ID FROM ORV_RELEVANT_BASELINE_HISTORY"), "12");
}

TEST_F(Views, ActionsOfTheActionSiteAndTheirResults) {
  AddOperator(1);
  for (int computer : {100, 102}) AddComputer(computer);
  AddComputer(101, 1);
  const auto action = [this](int id, const std::string& version, int contentType, int parentID, int isDeleted) {
    Insert("ACTION_DEFS", {{"ID", std::to_string(id)},
                           {"Version", "'\\x" + version + "'"},
                           {"ParentID", std::to_string(parentID)},
                           {"CreationTime", "'2020-05-06 07:08:09'"},
                           {"ContentType", std::to_string(contentType)},
                           {"Name", "'action " + std::to_string(id) + "'"},
                           {"Username", "'stored'"},
                           {"Fields", Document("", Field("SourceRemedoId", "10") + Field("SourceSiteName", "ActionSite"))}});
    Run("INSERT INTO VERSIONS (Sitename, ID, IsRemedo, LatestVersion, FirstVersion) VALUES ('ActionSite', " +
        std::to_string(id) + ", 0, '\\x02', '\\x01') ON CONFLICT DO NOTHING");
    Run("INSERT INTO ACTION_FLAGS (ActionID, IssuerID, IsDeleted, TargetingMethod, ManyVersion) VALUES (" +
        std::to_string(id) + ", 1, " + std::to_string(isDeleted) + ", 0, '\\x') ON CONFLICT DO NOTHING");
  };
  action(40, "01", 7, 0, 0);
  action(40, "02", 7, 0, 0);
  action(41, "02", 8, 0, 1);
  action(42, "02", 1, 0, 0);
  action(43, "02", 7, 1, 0);
  for (int computer : {100, 101, 102})
    Insert("ACTIONRESULTS", {{"ComputerID", std::to_string(computer)}, {"ActionID", "40"},
                             {"State", computer == 102 ? "9999" : "3"}});
  Insert("ACTIONRESULTS", {{"ComputerID", "100"}, {"ActionID", "41"}, {"State", "3"}});
  EXPECT_EQ(Rows("SELECT ID, Version, Username, ContentType FROM ORV_ACTION_DEFS ORDER BY 1"),
            "40|02|op1|7\n41|02|op1|8\n42|02|op1|1");
  EXPECT_EQ(Rows("SELECT ActionID, ComputerID, Name, Username, StartTime, RemedoID, Sitename, "
                 "ActionStatus = (SELECT ActionStateString FROM ACTIONSTATESTRINGS WHERE ActionState = 3) "
                 "FROM ORV_ACTIONS"),
            "40|100|action 40|op1|2020-05-06 07:08:09|10|ActionSite|1");
}

TEST_F(Views, ColumnHeadingsFromTheFirstPropertyOfAnalyses) {
  AddSite(1, "ActionSite");
  for (int computer : {100, 102}) AddComputer(computer);
  AddComputer(101, 1);
  AddLocalObject(50, 0, "", "OS", "02", 0, "", 5);
  AddLocalObject(51, 0, "", "child", "02", 7, "", 5);
  const auto result = [this](int analysis, int property, int computer, const std::string& text, int failure) {
    Insert("QUESTIONRESULTS", {{"SiteID", "1"},
                               {"AnalysisID", std::to_string(analysis)},
                               {"PropertyID", std::to_string(property)},
                               {"ComputerID", std::to_string(computer)},
                               {"ResultsText", text},
                               {"IsFailure", std::to_string(failure)}});
  };
  result(50, 1, 100, "'Linux'", 0);
  result(50, 1, 101, "'Gone'", 0);
  result(50, 1, 102, "NULL", 1);
  result(50, 2, 100, "'other property'", 0);
  result(51, 1, 100, "'member'", 0);
  Insert("LONGQUESTIONRESULTS", {{"SiteID", "1"},
                                 {"AnalysisID", "50"},
                                 {"PropertyID", "1"},
                                 {"ComputerID", "102"},
                                 {"ResultsText", "repeat('y', 9000)"}});
  EXPECT_EQ(Rows("SELECT ComputerID, Name, left(Value, 5), length(Value), IsFailure FROM ORV_COLUMN_HEADINGS "
                 "ORDER BY 1"),
            "100|OS|Linux|5|0\n102|OS|yyyyy|7936|1");
}

TEST_F(Views, SiteVersionsOfLiveSites) {
  AddSite(1, "ActionSite");
  AddSite(2, "ext__3");
  AddSite(3, "a__b__123");
  AddSite(4, "gone__9", 1);
  EXPECT_EQ(Rows("SELECT Sitename, Version FROM ORV_SITEVERSIONS ORDER BY 1"), "ActionSite|0\na|123\next|3");
}

TEST_F(Views, ChangesToActionsAndDashboardDataLeaveOnePendingQueueEntryPerTable) {
  Insert("ACTIONS", {{"ID", "1"}});
  const std::string first = Rows("SELECT Sequence FROM ACTIONS");
  Run("UPDATE ACTIONS SET Name = 'renamed'");
  Insert("ACTIONS", {{"ID", "2"}});
  EXPECT_EQ(Rows("SELECT TableName, Acquired, Sequence FROM webui.WEBUI_REQUEST_QUEUE"), "ACTIONS|0|" + first);

  // Once the web interface took the entry, the next change queues anew.
  Run("UPDATE webui.WEBUI_REQUEST_QUEUE SET Acquired = 1");
  Run("UPDATE ACTIONS SET Name = 'again' WHERE ID = 2");
  EXPECT_EQ(Rows("SELECT TableName, Acquired, Sequence = (SELECT Sequence FROM ACTIONS WHERE ID = 2) "
                 "FROM webui.WEBUI_REQUEST_QUEUE ORDER BY Acquired"),
            "ACTIONS|0|1\nACTIONS|1|0");

  Insert("DASHBOARDDATA", {{"DashboardID", "'d'"}, {"Name", "'n'"}});
  EXPECT_EQ(Rows("SELECT count(*) FROM webui.WEBUI_REQUEST_QUEUE WHERE TableName = 'DASHBOARDDATA' AND Acquired = 0"),
            "1");
}

}  // namespace
