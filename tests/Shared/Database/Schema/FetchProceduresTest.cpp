// The read routines over a small server database: a master operator (1), an
// operator who administers computers directly (2, "alice") and one who sees
// them through a computer role (3, "bob"); five computers (103 deleted, 104 a
// relay); actions, results, sites, content and property results around them.
#include <gtest/gtest.h>

#include <string>

#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/Schema/FetchProcedures.h"
#include "tests/Shared/Database/Schema/SessionRoutineTest.h"

namespace {

constexpr const char* Seed = R"SQL(
INSERT INTO DBINFO (Version, ServerID, DatabaseEpoch) VALUES ('1', 0, now());
INSERT INTO USERINFO (Username, MastheadUsername, UserCreationTime, LastLoginTime, UserID, UnmanagedAssetPrivilege, IsMaster,
  CustomContent, PasswordLastChanged, CanCreateActions, PostActionBehavior, ActionScriptCommands, CanLock, CanSendMultipleRefresh,
  CanSubmitQueries, ConsoleLogin, APILogin, WebUILogin, IsDeleted) VALUES
  ('master', 'master', now(), now(), 1, 0, 1, 0, now(), 1, 0, 0, 0, 0, 0, 1, 1, 1, 0),
  ('alice', 'alice', now(), now(), 2, 0, 0, 0, now(), 1, 0, 0, 0, 0, 0, 1, 1, 1, 0),
  ('bob', 'bob', now(), now(), 3, 0, 0, 0, now(), 1, 0, 0, 0, 0, 0, 1, 1, 1, 0),
  ('gone', 'gone', now(), now(), 4, 0, 0, 0, now(), 1, 0, 0, 0, 0, 0, 1, 1, 1, 1);
INSERT INTO ROLES (RoleID, Name, SubscriptionSMIME, IsMaster, CustomContent, ShowOtherUsersActions, CanCreateActions, CanLock,
  CanSendMultipleRefresh, CanSubmitQueries, ConsoleLogin, APILogin, WebUILogin, PostActionBehavior, ActionScriptCommands,
  UnmanagedAssetPrivilege, IsDeleted, ModificationTime, ManyVersion) VALUES
  (10, 'operations', '', 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, now(), decode('00', 'hex')),
  (11, 'masters', '', 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, now(), decode('00', 'hex'));
INSERT INTO ROLE_USER_ASSIGNMENTS (RoleID, UserID, Explicit, Inherited, ManyVersion) VALUES (10, 3, 0, 1, decode('00', 'hex'));
INSERT INTO COMPUTERS (ComputerID, ComputerName, IsDeleted, LastReportTime, IsRelay, ReportNumber) VALUES
  (101, 'one', 0, '2026-01-01 10:00:00', 0, 1), (102, 'two', 0, '2026-01-02 10:00:00', 0, 1),
  (103, 'gone', 1, '2026-01-03 10:00:00', 0, 1), (104, 'relay', 0, '2026-01-04 10:00:00', 1, 1),
  (105, 'five', 0, '2026-01-05 10:00:00', 1, 1);
INSERT INTO COMPUTER_ADMINISTRATORS (ComputerID, UserID, IsAdministerable) VALUES (101, 2, 1), (102, 2, 1), (103, 2, 1), (105, 2, 0);
INSERT INTO COMPUTER_ROLES (ComputerID, RoleID, IsMember) VALUES (104, 10, 1), (105, 10, 0);
INSERT INTO SITENAMEMAP (SiteID, SiteURL, Sitename, UndecoratedSitename, DisplayName, Masthead, SubscriptionMode, SubscribeSMIME,
  UnsubscribeSMIME, ModificationTime, OldSiteID, IsDeleted, EULAAccepted, HasEULA, IsUpgraded, ManyVersion) VALUES
  (1, 'http://root/actionsite', 'ActionSite', 'ActionSite', NULL, 'mast-a', 1, 'sub-a', 'unsub-a', '2026-02-01 00:00:00', NULL, 0, 0, 0, 0, decode('00', 'hex')),
  (2, 'http://content/patches', 'patches__12', 'patches', 'Patches', 'mast-p', 2, 'sub-p', 'unsub-p', '2026-02-02 00:00:00', 20, 0, 1, 1, 0, decode('00', 'hex')),
  (3, 'http://content/old', 'old__3', 'old', NULL, 'mast-o', 1, '', 'unsub-o', '2026-02-03 00:00:00', NULL, 1, 0, 0, 0, decode('00', 'hex'));
INSERT INTO ACTION_FLAGS (ActionID, IssuerID, IsDeleted, TargetingMethod, ManyVersion) VALUES
  (201, 2, 0, 0, decode('00', 'hex')), (202, 1, 0, 0, decode('00', 'hex')), (203, 2, 1, 0, decode('00', 'hex')),
  (204, 1, 0, 0, decode('00', 'hex')), (205, 1, 0, 0, decode('00', 'hex')), (206, 1, 0, 0, decode('00', 'hex'));
INSERT INTO ACTION_DEFS (ID, Version, ParentID, CreationTime, Username, ContentType, Name, Fields) VALUES
  (201, decode('01', 'hex'), 0, '2026-03-01 00:00:00', 'alice', 7, 'first draft', NULL),
  (201, decode('02', 'hex'), 0, '2026-03-01 00:00:00', 'alice', 7, 'alice action', NULL),
  (202, decode('01', 'hex'), 0, '2026-03-02 00:00:00', 'master', 7, 'master action', NULL),
  (203, decode('01', 'hex'), 0, '2026-03-03 00:00:00', 'alice', 7, 'deleted action', NULL),
  (204, decode('01', 'hex'), 0, '2026-03-04 00:00:00', 'master', 8, 'group', NULL),
  (205, decode('01', 'hex'), 204, '2026-03-04 00:00:00', 'master', 7, 'member', NULL),
  (206, decode('01', 'hex'), 0, '2026-03-06 00:00:00', 'master', 7, 'unseen', NULL);
INSERT INTO VERSIONS (Sitename, ID, IsRemedo, LatestVersion, FirstVersion) VALUES
  ('ActionSite', 201, 0, decode('02', 'hex'), decode('01', 'hex')), ('ActionSite', 202, 0, decode('01', 'hex'), decode('01', 'hex')),
  ('ActionSite', 203, 0, decode('01', 'hex'), decode('01', 'hex')), ('ActionSite', 204, 0, decode('01', 'hex'), decode('01', 'hex')),
  ('ActionSite', 205, 0, decode('01', 'hex'), decode('01', 'hex')), ('ActionSite', 206, 0, decode('01', 'hex'), decode('01', 'hex'));
INSERT INTO ACTIONRESULTS (ComputerID, ActionID, StartTime, EndTime, TryCount, RetryCount, LineNumber, State, ReportNumber, ExitCode) VALUES
  (101, 201, '2026-03-10 01:00:00', '2026-03-10 02:00:00', 1, 0, 3, 2, 1, 0),
  (101, 202, '2026-03-10 03:00:00', NULL, 1, 0, 1, 1, 1, NULL),
  (102, 203, NULL, NULL, 0, 0, 0, 0, 1, NULL),
  (104, 204, NULL, NULL, 0, 0, 0, 0, 1, NULL),
  (103, 206, NULL, NULL, 0, 0, 0, 0, 1, NULL),
  (101, 999, NULL, NULL, 0, 0, 0, 4, 1, NULL);
INSERT INTO REMEDORESULTS (SiteID, ID, ComputerID, IsRelevant, ReportNumber, WebuiSiteID, Type) VALUES
  (2, 501, 101, 1, 1, NULL, 0), (2, 502, 101, 0, 1, NULL, 0), (3, 503, 101, 1, 1, NULL, 0),
  (2, 501, 102, 1, 1, NULL, 0), (2, 504, 101, 1, 1, 4294967303, 1), (2, 505, 101, 1, 1, NULL, 0), (2, 501, 103, 1, 1, NULL, 0);
INSERT INTO EXTERNAL_REMEDOS (SiteID, ContentID, IsDeleted, SiteVersion, IsTask) VALUES (2, 501, 0, 12, 0), (2, 504, 0, 12, 0), (2, 505, 1, 12, 0);
INSERT INTO CUSTOM_REMEDOS (SiteID, ContentID, Version, IsDeleted, Name, Description, CreationTime, IsTask) VALUES
  (4294967303, 504, decode('01', 'hex'), 0, 'custom', '', now(), 0);
INSERT INTO QUESTIONRESULTS (SiteID, AnalysisID, PropertyID, ComputerID, IsFailure, IsPlural, ResultsCount, ResultsText, ReportNumber) VALUES
  (2, 601, 1, 101, 0, 0, 1, 'a', 1), (2, 601, 2, 101, 0, 1, 2, 'b', 1), (2, 601, 1, 102, 1, 0, 0, NULL, 1),
  (2, 601, 1, 103, 0, 0, 1, 'dead', 1), (2, 603, 1, 101, 0, 0, 1, 'x1', 1), (2, 603, 2, 101, 0, 0, 1, 'x2', 1),
  (2, 602, 1, 104, 0, 0, 1, 'relay.example' || chr(10), 1), (2, 602, 1, 105, 0, 0, 2, 'r5a' || chr(10), 1);
INSERT INTO PROPERTY_RESULTS_EXCLUSIONS (SiteID, AnalysisID, PropertyID, Exclude, ManyVersion) VALUES
  (2, 603, 2, 1, decode('00', 'hex')), (2, 601, 2, 0, decode('00', 'hex'));
INSERT INTO LONGQUESTIONRESULTS (SiteID, AnalysisID, PropertyID, ComputerID, IsFailure, IsPlural, ResultsCount, ResultsText) VALUES
  (2, 601, 1, 101, 0, 1, 3, 'long text');
)SQL";

class FetchProcedures : public SessionRoutineTest {
 protected:
  void SetUp() override {
    SessionRoutineTest::SetUp();
    Run(Seed);
  }

  // Fills the visible computers of an operator, as a caller does before it
  // reads.
  void SeeAs(int userID) {
    Run("DELETE FROM VISIBLE_COMPUTERS");
    Call("populateVisibleComputers", {Int(userID)});
  }
  std::string Visible(int computerID) {
    return Rows(std::string(PostgreSQLComputerVisibleReturnValue), {Int(computerID)});
  }
};

TEST_F(FetchProcedures, VisibleComputersAreThoseOfTheOperatorsRolesAndAdministrationRights) {
  const struct {
    int user;
    const char* computers;
  } cases[] = {
      {0, "101\n102\n104\n105"}, {1, "101\n102\n104\n105"}, {2, "101\n102"}, {3, "104"}, {9, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user);
    SeeAs(c.user);
    EXPECT_EQ(Rows("SELECT ComputerID FROM VISIBLE_COMPUTERS ORDER BY 1"), c.computers);
  }
  // Filling twice for the same operator adds nothing.
  Call("populateVisibleComputers", {Int(3)});
  EXPECT_EQ(Rows("SELECT ComputerID FROM VISIBLE_COMPUTERS ORDER BY 1"), "104");
}

TEST_F(FetchProcedures, ComputersReadInitiallyAndThenByWindowReportLostRightsAsDeleted) {
  const std::int64_t all = Watermark();
  EXPECT_EQ(
      Rows("SELECT * FROM fetch_computers(?, ?, ?) ORDER BY 1", {BigInt(0), BigInt(all), Int(0)}),
      "101|0|2026-01-01 10:00:00\n102|0|2026-01-02 10:00:00\n104|0|2026-01-04 10:00:00\n105|0|2026-01-05 10:00:00");
  EXPECT_EQ(Rows("SELECT ComputerID FROM fetch_computers(?, ?, ?) ORDER BY 1", {BigInt(0), BigInt(all), Int(2)}),
            "101\n102");
  // Roles do not make a master reader here: bob sees nothing he does not administer.
  EXPECT_EQ(Call("fetch_computers", {BigInt(0), BigInt(all), Int(3)}), "");

  const std::int64_t seen = Watermark();
  Run("UPDATE COMPUTERS SET IsDeleted = 1 WHERE ComputerID = 101");
  Run("UPDATE COMPUTER_ADMINISTRATORS SET IsAdministerable = 0 WHERE ComputerID = 102 AND UserID = 2");
  Run("UPDATE COMPUTERS SET LastReportTime = '2026-01-06 10:00:00' WHERE ComputerID = 104");
  const std::int64_t now = Watermark();
  EXPECT_EQ(Rows("SELECT * FROM fetch_computers(?, ?, ?) ORDER BY 1", {BigInt(seen + 1), BigInt(now), Int(1)}),
            "101|1|2026-01-01 10:00:00\n104|0|2026-01-06 10:00:00");
  // The lost computer follows the changed ones, deleted as of the read.
  EXPECT_EQ(Rows("SELECT ComputerID, IsDeleted, abs(extract(epoch FROM LastReportTime - timezone('UTC', now()))) < 60 "
                 "FROM fetch_computers(?, ?, ?)",
                 {BigInt(seen + 1), BigInt(now), Int(2)}),
            "101|1|0\n102|1|1");
  EXPECT_EQ(Call("fetch_computers", {BigInt(now + 1), BigInt(now + 100), Int(2)}), "");
}

TEST_F(FetchProcedures, AllComputersAndRelaysOfAProperty) {
  EXPECT_EQ(Rows("SELECT ComputerID FROM fetch_allComputers(?) ORDER BY 1", {Int(1)}), "101\n102\n104\n105");
  EXPECT_EQ(Rows("SELECT * FROM fetch_allComputers(?) ORDER BY 1", {Int(2)}),
            "101|2026-01-01 10:00:00\n102|2026-01-02 10:00:00");
  // Only single-valued successful results of live relays; the line end goes.
  EXPECT_EQ(Call("fetch_computersOfProperty", {Int(2), Int(602), Int(1)}), "104|relay.example");
  EXPECT_EQ(Call("fetch_computersOfProperty", {Int(2), Int(601), Int(1)}), "");
}

TEST_F(FetchProcedures, ActionsAndTheirIDsFollowIssuerAndVisibleResults) {
  const struct {
    int user;
    RoutineParameter show;
    const char* actions;
    const char* ids;
  } cases[] = {
      // Alice's own, and the master's action with a result on her computer 101.
      {2, Int(1), "201|alice action|02\n202|master action|01", "201\n202"},
      {2, Int(0), "201|alice action|02", "201"},
      // Bob sees the group through its result on 104, and its member by its parent.
      {3, Int(1), "204|group|01", "204\n205"},
      {1, Int(1), "201|alice action|02\n202|master action|01\n204|group|01\n205|member|01\n206|unseen|01",
       "201\n202\n204\n205\n206"},
      {1, Int(0), "202|master action|01\n204|group|01\n205|member|01\n206|unseen|01", "202\n204\n205\n206"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user);
    SeeAs(c.user);
    EXPECT_EQ(Rows("SELECT ID, Name, encode(LatestVersion, 'hex') FROM fetch_actions(?, ?, ?, ?) ORDER BY 1",
                   {BigInt(0), BigInt(0), Int(c.user), c.show}),
              c.actions);
    EXPECT_EQ(Rows("SELECT * FROM fetch_actionIDs(?, ?, ?) ORDER BY 1", {BigInt(0), Int(c.user), c.show}), c.ids);
  }
  SeeAs(1);
  EXPECT_EQ(Rows("SELECT SiteID, ID, encode(FirstVersion, 'hex'), ParentID, CreationTime, Username, ContentType "
                 "FROM fetch_actions(?, ?, ?, ?) WHERE ID IN (201, 205) ORDER BY 2",
                 {BigInt(0), BigInt(0), Int(1), Int(1)}),
            "1|201|01|0|2026-03-01 00:00:00|alice|7\n1|205|01|204|2026-03-04 00:00:00|master|7");
  // A later read returns the definitions changed since.
  const std::int64_t seen = Watermark();
  Run("UPDATE ACTION_DEFS SET Name = 'renamed' WHERE ID = 202");
  EXPECT_EQ(Rows("SELECT ID, Name FROM fetch_actions(?, ?, ?, ?)", {BigInt(seen + 1), BigInt(0), Int(1), Int(1)}),
            "202|renamed");
}

TEST_F(FetchProcedures, AnOperatorCanSeeTheActionsTheyIssuedOrThatRanOnTheirComputers) {
  SeeAs(2);
  const struct {
    int action;
    int issuer;
    const char* expected;
  } cases[] = {{201, 2, "201"}, {202, 2, "202"}, {206, 2, ""}, {206, 1, "206"}, {204, 2, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    EXPECT_EQ(Call("fetch_canSeeAction", {Int(c.action), Int(c.issuer)}), c.expected);
  }
}

TEST_F(FetchProcedures, ActionResultsOfVisibleComputersByShowChoiceAndWindow) {
  SeeAs(2);
  const std::int64_t all = Watermark();
  EXPECT_EQ(Rows("SELECT * FROM fetch_actionResults(?, ?, ?, ?) WHERE ActionID = 201",
                 {BigInt(0), BigInt(all), Int(2), Int(1)}),
            "101|201|1|0|3|2|0|2026-03-10 01:00:00|2026-03-10 02:00:00");
  const struct {
    RoutineParameter show;
    const char* actions;
  } cases[] = {
      {Int(0), "101|201"},
      // Results of actions without flags count; those of deleted actions do not.
      {Int(1), "101|201\n101|202\n101|999"},
      {Null(), "101|201\n101|202\n101|999"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Rows("SELECT ComputerID, ActionID FROM fetch_actionResults(?, ?, ?, ?) ORDER BY 1, 2",
                   {BigInt(0), BigInt(all), Int(2), c.show}),
              c.actions);
  }
  // Called without the choice, as the programs may.
  EXPECT_EQ(Rows("SELECT ActionID FROM fetch_actionResults(?, ?, ?) ORDER BY 1", {BigInt(0), BigInt(all), Int(2)}),
            "201\n202\n999");
  // An initial read takes every result, whatever the window's end.
  EXPECT_EQ(Rows("SELECT count(*) FROM fetch_actionResults(?, ?, ?, ?)", {BigInt(0), BigInt(1), Int(2), Int(1)}), "3");
  const std::int64_t seen = Watermark();
  Run("UPDATE ACTIONRESULTS SET State = 3 WHERE ActionID IN (202, 204)");
  EXPECT_EQ(Rows("SELECT ComputerID, ActionID, State FROM fetch_actionResults(?, ?, ?, ?)",
                 {BigInt(seen + 1), BigInt(Watermark()), Int(2), Int(1)}),
            "101|202|3");
  EXPECT_EQ(Call("fetch_actionResultTimes", {Int(201), Int(101)}), "2026-03-10 01:00:00|2026-03-10 02:00:00");
}

TEST_F(FetchProcedures, PerComputerReadsGiveNothingAndZeroForAComputerThatIsNotVisible) {
  SeeAs(2);
  const struct {
    const char* routine;
    const char* columns;
    const char* rowsOf101;
  } cases[] = {
      // The result of action 999, which has no flags, is not one of a live action.
      {"fetch_actionResultsOfComputer", "ComputerID, ActionID", "101|201\n101|202"},
      // Site 3 is deleted.
      {"fetch_remedoResultsOfComputer", "SiteID, ID", "2|501\n2|502\n2|504\n2|505"},
      {"fetch_relevantRemedoResultsOfComputer", "SiteID, ID", "2|501\n2|504\n2|504"},
      {"fetch_propertyResultsOfComputer", "AnalysisID, PropertyID", "601|1\n601|2\n603|1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.routine);
    const std::string select = std::string("SELECT ") + c.columns + " FROM " + c.routine + "(?) ORDER BY 1, 2";
    for (int hidden : {103, 104}) {
      EXPECT_EQ(Rows(select, {Int(hidden)}), "");
      EXPECT_EQ(Visible(hidden), "0");
    }
    EXPECT_EQ(Rows(select, {Int(101)}), c.rowsOf101);
    EXPECT_EQ(Visible(101), "1");
  }
}

TEST_F(FetchProcedures, RemedoResultsInLiveSitesOfVisibleComputers) {
  SeeAs(0);
  const std::int64_t all = Watermark();
  // User 0 reads everything; an operator's initial read has only the relevant results.
  EXPECT_EQ(Rows("SELECT * FROM fetch_remedoResults(?, ?, ?) ORDER BY 3, 1, 2", {BigInt(0), BigInt(all), Int(0)}),
            "2|501|101|1\n2|502|101|0\n2|504|101|1\n2|505|101|1\n2|501|102|1");
  SeeAs(2);
  EXPECT_EQ(Rows("SELECT * FROM fetch_remedoResults(?, ?, ?) ORDER BY 3, 1, 2", {BigInt(0), BigInt(all), Int(2)}),
            "2|501|101|1\n2|504|101|1\n2|505|101|1\n2|501|102|1");
  const std::int64_t seen = Watermark();
  Run("UPDATE REMEDORESULTS SET IsRelevant = 0 WHERE ID = 501 AND ComputerID IN (102, 103)");
  EXPECT_EQ(Call("fetch_remedoResults", {BigInt(seen + 1), BigInt(Watermark()), Int(2)}), "2|501|102|0");

  EXPECT_EQ(Rows("SELECT * FROM fetch_remedoResultsOfComputer(?) ORDER BY 2", {Int(101)}),
            "2|501|101|1|0\n2|502|101|0|0\n2|504|101|1|1\n2|505|101|1|0");
  // 504 is both external and custom content; 505's external content is deleted.
  EXPECT_EQ(Call("fetch_relevantRemedoResultsOfComputer", {Int(101)}), "2|501|101|1|0\n2|504|101|1|1\n2|504|101|1|1");
  EXPECT_EQ(Rows("SELECT * FROM fetch_remedoResultsOfRemedo(?, ?) ORDER BY 1", {Int(2), Int(501)}), "101");
}

TEST_F(FetchProcedures, PropertyResultsLeaveOutExcludedProperties) {
  SeeAs(2);
  EXPECT_EQ(Rows("SELECT * FROM fetch_propertyResultsOfAnalysis(?, ?) ORDER BY 3, 4", {Int(2), Int(601)}),
            "2|601|1|101|1|0|0|a\n2|601|1|102|0|1|0|NULL\n2|601|2|101|2|0|1|b");
  // One excluded property hides the whole analysis.
  EXPECT_EQ(Call("fetch_propertyResultsOfAnalysis", {Int(2), Int(603)}), "");
  EXPECT_EQ(Call("fetch_propertyResultsOfProperty", {Int(2), Int(603), Int(1)}), "2|603|1|101|1|0|0|x1");
  EXPECT_EQ(Call("fetch_propertyResultsOfProperty", {Int(2), Int(603), Int(2)}), "");
  EXPECT_EQ(Rows("SELECT AnalysisID, PropertyID FROM fetch_propertyResultsOfComputer(?) ORDER BY 1, 2", {Int(101)}),
            "601|1\n601|2\n603|1");
  // No visibility test for one property of one computer.
  EXPECT_EQ(Call("fetch_propertyResultsOfPropertyAndComputer", {Int(2), Int(601), Int(1), Int(103)}),
            "2|601|1|103|1|0|0|dead");
  EXPECT_EQ(Call("fetch_propertyResultsOfPropertyAndComputer", {Int(2), Int(603), Int(2), Int(101)}), "");
  EXPECT_EQ(Call("fetch_longquestionresult", {Int(2), Int(601), Int(1), Int(101)}), "3|0|1|long text");
}

TEST_F(FetchProcedures, PropertyResultChangesAreThoseTheSessionListsAskFor) {
  SeeAs(1);
  const std::int64_t all = Watermark();
  EXPECT_EQ(Call("fetch_propertyResultsChanges", {BigInt(0), BigInt(all)}), "");
  Call("addSessionPropertyResultsProperty", {Int(2), Int(601), Int(2)});
  Call("addSessionPropertyResultsComputer", {Int(104)});
  EXPECT_EQ(Rows("SELECT * FROM fetch_propertyResultsChanges(?, ?) ORDER BY 3, 4", {BigInt(0), BigInt(all)}),
            "2|602|1|104|1|0|0|relay.example\n\n2|601|2|101|2|0|1|b");
  Call("addSessionPropertyResultsComputer", {Int(101)});
  // The excluded property of computer 101 stays out.
  EXPECT_EQ(Rows("SELECT AnalysisID, PropertyID, ComputerID FROM fetch_propertyResultsChanges(?, ?) ORDER BY 1, 2, 3",
                 {BigInt(0), BigInt(all)}),
            "601|1|101\n601|2|101\n602|1|104\n603|1|101");
  const std::int64_t seen = Watermark();
  Run("UPDATE QUESTIONRESULTS SET ResultsText = 'a2' WHERE AnalysisID = 601 AND PropertyID = 1");
  EXPECT_EQ(Call("fetch_propertyResultsChanges", {BigInt(seen + 1), BigInt(Watermark())}), "2|601|1|101|1|0|0|a2");
}

TEST_F(FetchProcedures, ActionSiteContentAndStatisticalAnalyses) {
  const std::string analysis =
      "encode(convert_to('<Object><Fields><Name>ActionType</Name><Number>1</Number><Contents>"
      "application/x-orvane-analysis-template</Contents></Fields></Object>', 'UTF8'), 'hex')";
  Run("INSERT INTO LOCAL_OBJECT_DEFS (ID, IsRemedo, Version, ParentID, CreationTime, Username, ContentType, Name, "
      "Sitename, Fields) "
      "VALUES (701, 1, decode('01', 'hex'), 0, '2026-04-01 00:00:00', 'master', 0, 'old', 'ActionSite', NULL), "
      "(701, 1, decode('02', 'hex'), 0, '2026-04-01 00:00:00', 'master', 0, 'fixlet', 'ActionSite', NULL), "
      "(702, 0, decode('01', 'hex'), 1, '2026-04-02 00:00:00', 'master', 2, 'deleted', 'ActionSite', NULL), "
      "(703, 0, decode('01', 'hex'), 1, '2026-04-03 00:00:00', 'master', 6, 'deleted kept', 'ActionSite', NULL), "
      "(704, 1, decode('01', 'hex'), 0, '2026-04-04 00:00:00', 'master', 3, 'stats', 'ActionSite', decode(" +
      analysis +
      ", 'hex')), "
      "(705, 1, decode('01', 'hex'), 0, '2026-04-05 00:00:00', 'master', 5, 'plain', 'ActionSite', decode('00', "
      "'hex'))");
  Run("INSERT INTO VERSIONS (Sitename, ID, IsRemedo, LatestVersion, FirstVersion) VALUES "
      "('ActionSite', 701, 1, decode('02', 'hex'), decode('01', 'hex')), ('ActionSite', 702, 0, decode('01', 'hex'), "
      "decode('01', 'hex')), "
      "('ActionSite', 703, 0, decode('01', 'hex'), decode('01', 'hex')), ('ActionSite', 704, 1, decode('01', 'hex'), "
      "decode('01', 'hex')), "
      "('ActionSite', 705, 1, decode('01', 'hex'), decode('01', 'hex'))");
  Run("INSERT INTO EXTERNAL_OBJECT_DEFS (Sitename, ID, IsRemedo, Version, ParentID, CreationTime, Username, "
      "ContentType, Name, Fields) "
      "VALUES ('patches__12', 801, 1, decode('01', 'hex'), 0, now(), 'x', 3, 'ext stats', decode(" +
      analysis +
      ", 'hex')), "
      "('patches__12', 802, 1, decode('01', 'hex'), 0, now(), 'x', 3, 'ext plain', decode('00', 'hex'))");
  const std::int64_t all = Watermark();
  EXPECT_EQ(
      Rows("SELECT SiteID, ID, encode(FirstVersion, 'hex'), encode(LatestVersion, 'hex'), ParentID, CreationTime, "
           "Username, ContentType, Name FROM fetch_local_objects(?, ?) ORDER BY 2",
           {BigInt(1), BigInt(all)}),
      "1|701|01|02|0|2026-04-01 00:00:00|master|0|fixlet\n"
      "1|703|01|01|1|2026-04-03 00:00:00|master|6|deleted kept\n"
      "1|705|01|01|0|2026-04-05 00:00:00|master|5|plain");
  EXPECT_EQ(Call("fetch_deletedObjects", {BigInt(1), BigInt(all)}), "702|2");
  EXPECT_EQ(Call("fetch_deletedObjects", {BigInt(all + 1), BigInt(all + 10)}), "");
  EXPECT_EQ(Rows("SELECT SiteID, ID FROM fetch_statisticalPropIds(?, ?)", {BigInt(1), BigInt(all)}), "2|801\n1|704");
}

TEST_F(FetchProcedures, SitesListExternalSitesThenCustomSites) {
  Run("INSERT INTO EXTERNAL_SITE_VISIBILITY (SiteID, Username, AllOperators, IsVisible) VALUES "
      "(2, ' ', 1, 1), (2, 'alice', 0, 1), (3, 'bob', 0, 0)");
  Run("INSERT INTO CUSTOM_SITES (SiteID, Sitename, CreatorUserID, CreationDate, ModificationTime, IsGloballyReadable, "
      "SiteDescription, DomainID, SubscriptionMode, SubscribeSMIME, UnsubscribeSMIME, IsDeleted) VALUES "
      "(4294967297, 'mine', 2, '2026-05-01 00:00:00', '2026-05-02 00:00:00', 1, 'my site', NULL, 1, 's', 'u', 0), "
      "(4294967298, 'dropped', 7, '2026-05-03 00:00:00', '2026-05-04 00:00:00', 0, '', 'BESC', 1, '', 'u2', 1)");
  Run("INSERT INTO CUSTOM_SITE_READERS (Sitename, UserID, IsDeleted) VALUES ('mine', 3, 0), ('mine', 4, 0), "
      "('dropped', 2, 1)");
  EXPECT_EQ(
      Call("fetch_sites", {Int(0)}),
      "1|1|ActionSite|ActionSite|http://root/actionsite|0|0|1|1|0||2026-02-01 00:00:00|2026-02-01 "
      "00:00:00||0|0||mast-a|"
      "sub-a|unsub-a|NULL\n"
      "2|20|patches|Patches|http://content/patches|12|12|1|2|1||2026-02-02 00:00:00|2026-02-02 00:00:00||1|1||mast-p|"
      "sub-p|unsub-p|NULL\n"
      "0|0|mine||http://root/actionsite|0|0|1|1|1|alice|2026-05-01 00:00:00|2026-05-02 00:00:00||0|0|my "
      "site||s|u|NULL");
  EXPECT_EQ(Rows("SELECT SiteID, Name, Subscribed, Creator, DomainID FROM fetch_sites(?)", {Int(1)}),
            "1|ActionSite|1||\n2|patches|1||\n3|old|0||\n0|mine|1|alice|\n0|dropped|0||BESC");
  // Readers of external sites by operator name, then live readers of custom sites.
  EXPECT_EQ(Call("fetch_siteReaders"), "2|NULL|alice\nNULL|mine|bob");
}

TEST_F(FetchProcedures, DirectoryServersThatFailedLatelyComeLast) {
  Run("INSERT INTO LDAP_SERVERS (LdapID, Priority, Server, Port, LastFailure) VALUES "
      "(1, 1, 'first', 389, timezone('UTC', now()) - interval '5 minutes'), (1, 2, 'second', 636, NULL), "
      "(1, 3, 'third', 389, timezone('UTC', now()) - interval '2 hours'), (2, 1, 'other', 389, NULL)");
  EXPECT_EQ(Rows("SELECT Priority, Server, Port FROM fetch_ldapServers(?, ?)", {Int(1), Int(0)}),
            "1|first|389\n2|second|636\n3|third|389");
  EXPECT_EQ(Rows("SELECT Server FROM fetch_ldapServers(?, ?)", {Int(1), Int(30)}), "second\nthird\nfirst");
  EXPECT_EQ(Rows("SELECT Server FROM fetch_ldapServers(?, ?)", {Int(1), Int(3)}), "first\nsecond\nthird");
}

TEST_F(FetchProcedures, ApplicationsOfOperatorsAndRoles) {
  Run("INSERT INTO APPS (Name, IsGloballyUsable, IsDeleted) VALUES ('global', 1, 0), ('granted', 0, 0), ('closed', 0, "
      "0), "
      "('removed', 1, 1)");
  Run("INSERT INTO APP_USERS (UserID, App, CanLogin) VALUES (2, 'granted', 1), (2, 'closed', 0)");
  Run("INSERT INTO APP_ROLES (RoleID, App, CanLogin) VALUES (10, 'closed', 1)");
  const struct {
    const char* routine;
    int id;
    const char* apps;
  } cases[] = {
      {"fetch_userApps", 1, "closed\nglobal\ngranted"},
      {"fetch_userApps", 2, "global\ngranted"},
      {"fetch_userApps", 3, "global"},
      {"fetch_roleApps", 10, "closed\nglobal"},
      {"fetch_roleApps", 11, "closed\nglobal\ngranted"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.routine) + " " + std::to_string(c.id));
    EXPECT_EQ(Rows(std::string("SELECT * FROM ") + c.routine + "(?) ORDER BY 1", {Int(c.id)}), c.apps);
  }
}

TEST_F(FetchProcedures, ReadsThatNeedTheSessionTablesFailWithoutThem) {
  Run("DROP TABLE VISIBLE_COMPUTERS");
  ODBCStatement statement(connection_->GetODBCConnection());
  EXPECT_THROW(statement.ExecuteDirect("SELECT * FROM fetch_actionResults(0, 1, 2, 1)"), ODBCException);
}

}  // namespace
