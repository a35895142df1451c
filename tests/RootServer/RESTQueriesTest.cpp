#include "RootServer/RESTQueries.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Operator 10 ("alice", role 7) and operator 11 ("bob"); relays 1 and 2 live,
// relay 3 deleted, alice administers 1 but not 2. Sites: 1 external for all
// operators, 2 external for alice's masthead name, 3 external for role 7, 4
// external for nobody, 5 of type 1, 6 alice's operator site, 7 bob's, 8 to 12
// custom (alice reads 8, writes 9, role 7 has 10, 11 is globally readable, 12
// is nobody's), 13 of type 1 but deleted.
constexpr const char* Seed = R"SQL(
INSERT INTO DBINFO (Version, ServerID, DatabaseEpoch) VALUES ('1', 0, now());
INSERT INTO USERINFO (Username, MastheadUsername, UserCreationTime, LastLoginTime, UserID, UnmanagedAssetPrivilege, IsMaster,
  CustomContent, PasswordLastChanged, CanCreateActions, PostActionBehavior, ActionScriptCommands, CanLock, CanSendMultipleRefresh,
  CanSubmitQueries, ConsoleLogin, APILogin, WebUILogin, IsDeleted) VALUES
  ('alice', 'alice-m', now(), now(), 10, 0, 0, 0, now(), 1, 0, 0, 0, 0, 0, 1, 1, 1, 0),
  ('bob', 'bob-m', now(), now(), 11, 0, 0, 0, now(), 1, 0, 0, 0, 0, 0, 1, 1, 1, 0);
INSERT INTO ROLE_USER_ASSIGNMENTS (RoleID, UserID, Explicit, Inherited, ManyVersion) VALUES (7, 10, 1, 0, decode('00', 'hex'));
INSERT INTO COMPUTERS (ComputerID, ComputerName, IsDeleted, LastReportTime, IsRelay, ReportNumber) VALUES
  (1, 'one', 0, '2026-01-01 10:00:00', 1, 1), (2, 'two', 0, '2026-01-01 10:00:00', 1, 1),
  (3, 'gone', 1, '2026-01-01 10:00:00', 1, 1);
INSERT INTO RELAYSTATUS (ComputerID, SiteURL, SiteVersion) VALUES
  (1, 'http://root/actionsite', 11), (2, 'http://root/actionsite', 12), (3, 'http://root/actionsite', 13);
INSERT INTO COMPUTER_ADMINISTRATORS (ComputerID, UserID, IsAdministerable) VALUES (1, 10, 1), (2, 10, 0), (3, 10, 1);
INSERT INTO SITES (ID, Type, Name, IsDeleted, OpsiteUserID, URL) VALUES
  (1, 0, 'ext-all', 0, NULL, 'u1'), (2, 0, 'ext-name', 0, NULL, 'u2'), (3, 0, 'ext-role', 0, NULL, 'u3'),
  (4, 0, 'ext-none', 0, NULL, 'u4'), (5, 1, 'action', 0, NULL, 'u5'), (6, 3, 'op-alice', 0, 10, 'u6'),
  (7, 3, 'op-bob', 0, 11, 'u7'), (8, 2, 'read', 0, NULL, 'u8'), (9, 2, 'write', 0, NULL, 'u9'),
  (10, 2, 'role', 0, NULL, 'u10'), (11, 2, 'global', 0, NULL, 'u11'), (12, 2, 'private', 0, NULL, 'u12'),
  (13, 1, 'deleted', 1, NULL, 'u13');
INSERT INTO EXTERNAL_SITE_VISIBILITY (SiteID, Username, AllOperators) VALUES (1, ' ', 1), (2, 'alice-m', 0), (4, 'carol-m', 0);
INSERT INTO ROLE_EXTERNAL_SITE_ASSIGNMENTS (RoleID, SiteID, Privilege, IsDeleted, ManyVersion) VALUES
  (7, 3, 0, 0, decode('00', 'hex')), (7, 4, 0, 1, decode('00', 'hex'));
INSERT INTO CUSTOM_SITES (SiteID, Sitename, CreatorUserID, CreationDate, ModificationTime, IsGloballyReadable, SiteDescription,
  SubscriptionMode) VALUES
  (8, 'read', 11, now(), now(), 0, '', 0), (9, 'write', 11, now(), now(), 0, '', 0), (10, 'role', 11, now(), now(), 0, '', 0),
  (11, 'global', 11, now(), now(), 1, '', 0), (12, 'private', 11, now(), now(), 0, '', 0);
INSERT INTO CUSTOM_SITE_READERS (Sitename, UserID, IsDeleted) VALUES ('read', 10, 0), ('private', 10, 1);
INSERT INTO CUSTOM_SITE_WRITERS (Sitename, UserID, IsOwner, ServerID, IsDeleted) VALUES ('write', 10, 0, 0, 0), ('private', 10, 1, 0, 1);
INSERT INTO ROLE_CUSTOM_SITE_ASSIGNMENTS (RoleID, Sitename, Privilege, IsDeleted, ManyVersion) VALUES
  (7, 'role', 0, 0, decode('00', 'hex')), (7, 'private', 0, 1, decode('00', 'hex'));
)SQL";

class RESTQueriesTest : public SchemaDatabaseTest {
protected:
  void SetUp() override {
    SchemaDatabaseTest::SetUp();
    connection_ = Connect();
    ODBCStatement statement(connection_->GetODBCConnection());
    statement.ExecuteDirectAllResults(UTF8Ref(std::string_view(Seed)));
  }

  // The first column of every row, each followed by a blank; every parameter
  // takes the next number.
  std::string FirstColumn(const std::string& sql, std::initializer_list<std::int32_t> parameters) {
    ODBCStatement statement(connection_->GetODBCConnection());
    std::vector<std::int32_t> values(parameters);
    for (std::size_t i = 0; i < values.size(); ++i)
      statement.CheckResult(SQLBindParameter(statement.GetHandle(), static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT,
                                             SQL_C_SLONG, SQL_INTEGER, 0, 0, &values[i], 0, nullptr));
    statement.ExecuteDirect(UTF8Ref(sql));
    std::string rows;
    while (statement.Fetch()) rows.append(statement.GetStringColumn(1).View()).append(" ");
    return rows;
  }

  std::unique_ptr<DatabaseConnection> connection_;
};

// Each query takes an appended ordering, which its closing blank allows.
TEST_F(RESTQueriesTest, RelayStatusOfLiveComputersAndOfThoseTheOperatorAdministers) {
  const std::string order = "ORDER BY R.ComputerID";
  EXPECT_EQ(FirstColumn(std::string(AllRelayStatusQuery) + order, {}), "1 2 ");
  EXPECT_EQ(FirstColumn(std::string(AllRelayStatusForOperatorQuery) + order, {10}), "1 ");
  EXPECT_EQ(FirstColumn(std::string(AllRelayStatusForOperatorQuery) + order, {11}), "");
  EXPECT_EQ(FirstColumn(std::string(RelayStatusQuery) + order, {2}), "2 ");
  EXPECT_EQ(FirstColumn(std::string(RelayStatusQuery) + order, {3}), "");
  EXPECT_EQ(FirstColumn(std::string(RelayStatusForOperatorQuery) + order, {1, 10}), "1 ");
  EXPECT_EQ(FirstColumn(std::string(RelayStatusForOperatorQuery) + order, {2, 10}), "");
}

TEST_F(RESTQueriesTest, SitesVisibleToAnOperator) {
  EXPECT_EQ(FirstColumn("SELECT ID FROM (" + std::string(AllSitesQuery) + ") AS S ORDER BY ID", {}),
            "1 2 3 4 5 6 7 8 9 10 11 12 ");
  const std::string visible = "SELECT ID FROM (" + std::string(VisibleSitesQuery) + ") AS V ORDER BY ID";
  EXPECT_EQ(FirstColumn(visible, {10, 10, 10, 10, 10, 10}), "1 2 3 5 6 8 9 10 11 ");
  EXPECT_EQ(FirstColumn(visible, {11, 11, 11, 11, 11, 11}), "1 5 7 11 ");
}

}  // namespace
