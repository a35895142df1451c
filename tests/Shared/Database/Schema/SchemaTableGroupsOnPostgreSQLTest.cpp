// The site, content, operator and server tables in a PostgreSQL database made
// by the database creation step: every table as described, and the keys and
// defaults that their writers rely on.
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/Schema/SchemaTableScripts.h"
#include "Shared/Database/Schema/SchemaTables.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Lower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

class SchemaTableGroupsOnPostgreSQL : public SchemaDatabaseTest {
protected:
  void SetUp() override {
    SchemaDatabaseTest::SetUp();
    connection_ = Connect();
  }

  void Run(const std::string& sql) { ODBCStatement(connection_->GetODBCConnection()).ExecuteDirect(sql); }

  // Each row's columns joined by "|", rows joined by line breaks.
  std::string Rows(const std::string& sql) {
    ODBCStatement statement(connection_->GetODBCConnection());
    statement.ExecuteDirect(sql);
    SQLSMALLINT columns = 0;
    SQLNumResultCols(statement.GetHandle(), &columns);
    std::string rows;
    while (statement.Fetch()) {
      if (!rows.empty()) rows += "\n";
      for (SQLSMALLINT i = 1; i <= columns; ++i) {
        if (i > 1) rows += "|";
        rows += statement.GetStringColumn(static_cast<SQLUSMALLINT>(i)).ToStdString();
      }
    }
    return rows;
  }

  std::unique_ptr<DatabaseConnection> connection_;
};

TEST_F(SchemaTableGroupsOnPostgreSQL, EveryTableHasItsColumnsInOrderWithTheirNullability) {
  std::vector<SchemaTable> tables;
  for (auto* group : {&SiteTables, &CustomContentTables, &ExternalContentTables, &OperatorTables, &ServerTables})
    for (SchemaTable& table : group()) tables.push_back(std::move(table));
  std::size_t onPostgreSQL = 0;
  for (const SchemaTable& table : tables) {
    SCOPED_TRACE(table.name);
    const std::string columns =
        Rows("SELECT column_name, is_nullable FROM information_schema.columns WHERE table_schema = '" +
             std::string(table.schema) + "' AND table_name = '" + Lower(PostgreSQLName(table.name)) +
             "' ORDER BY ordinal_position");
    if (!(table.kinds & OnPostgreSQL)) {
      EXPECT_EQ(columns, "");
      continue;
    }
    ++onPostgreSQL;
    std::string expected;
    for (const SchemaColumn& column : table.columns) {
      if (!expected.empty()) expected += "\n";
      expected += Lower(PostgreSQLName(column.name)) + (column.nulls == SchemaTypes::Null ? "|YES" : "|NO");
    }
    EXPECT_EQ(columns, expected);
  }
  // The two site-lock tables are Relda's; PostgreSQL locks sites otherwise.
  EXPECT_EQ(tables.size(), 100u);
  EXPECT_EQ(onPostgreSQL, 98u);
}

TEST_F(SchemaTableGroupsOnPostgreSQL, ReplicationEdgesHoldTheirServersAndStartWithoutAnError) {
  Run("INSERT INTO REPLICATION_SERVERS (ServerID, DNS, URL, IntervalSeconds, IsDeleted) VALUES "
      "(1, 'one', 'https://one', 60, 0), (2, 'two', 'https://two', 60, 0), (3, 'three', 'https://three', 60, 0)");
  Run("INSERT INTO REPLICATION_EDGE_WEIGHTS (SrcServerID, DstServerID, EdgeWeight) VALUES (1, 2, 10)");
  Run("INSERT INTO REPLICATION_EDGE_CONNECTIVITY (SrcServerID, DstServerID, IsConnected) VALUES (3, 1, 1)");
  EXPECT_EQ(Rows("SELECT LastError IS NULL, length(LastError) FROM REPLICATION_EDGE_CONNECTIVITY"), "0|0");
  // Either end of either kind of edge keeps its server.
  for (int server : {1, 2, 3}) {
    SCOPED_TRACE(server);
    EXPECT_THROW(Run("DELETE FROM REPLICATION_SERVERS WHERE ServerID = " + std::to_string(server)), ODBCException);
  }
  EXPECT_THROW(Run("INSERT INTO REPLICATION_EDGE_WEIGHTS (SrcServerID, DstServerID, EdgeWeight) VALUES (1, 4, 1)"),
               ODBCException);
  EXPECT_THROW(Run("UPDATE REPLICATION_SERVERS SET ServerID = 5 WHERE ServerID = 3"), ODBCException);
  EXPECT_EQ(Rows("SELECT count(*) FROM REPLICATION_SERVERS"), "3");
}

TEST_F(SchemaTableGroupsOnPostgreSQL, ChangeQueueLivesInTheWebSchemaWithOneRowPerTableAndState) {
  EXPECT_EQ(Rows("SELECT table_schema FROM information_schema.tables WHERE table_name = 'webui_request_queue'"),
            "webui");
  Run("INSERT INTO webui.WEBUI_REQUEST_QUEUE (TableName, Sequence) VALUES ('ACTIONS', 5)");
  EXPECT_THROW(Run("INSERT INTO webui.WEBUI_REQUEST_QUEUE (TableName, Acquired, Sequence) VALUES ('ACTIONS', 0, 6)"),
               ODBCException);
  Run("INSERT INTO webui.WEBUI_REQUEST_QUEUE (TableName, Acquired, Sequence) VALUES ('ACTIONS', 1, 6)");
  Run("INSERT INTO webui.WEBUI_REQUEST_QUEUE (TableName, Sequence) VALUES ('DASHBOARDDATA', 7)");
  EXPECT_EQ(Rows("SELECT TableName, Acquired, Sequence FROM webui.WEBUI_REQUEST_QUEUE ORDER BY Sequence"),
            "ACTIONS|0|5\nACTIONS|1|6\nDASHBOARDDATA|0|7");
}

TEST_F(SchemaTableGroupsOnPostgreSQL, CustomSiteNamesTakeTheLongerLength) {
  const auto insert = [this](std::size_t length) {
    Run("INSERT INTO CUSTOM_SITES (SiteID, Sitename, CreatorUserID, CreationDate, ModificationTime, "
        "IsGloballyReadable, SiteDescription, SubscriptionMode) VALUES (" +
        std::to_string(length) + ", '" + std::string(length, 's') + "', 1, now(), now(), 0, '', 0)");
  };
  insert(33);
  insert(128);
  EXPECT_THROW(insert(129), ODBCException);
  EXPECT_EQ(Rows("SELECT length(Sitename), IsDeleted, encode(ManyVersion, 'hex') FROM CUSTOM_SITES ORDER BY SiteID"),
            "33|0|00000000\n128|0|00000000");
}

TEST_F(SchemaTableGroupsOnPostgreSQL, NewRowsTakeTheDefaultsTheirWritersLeaveOut) {
  Run("INSERT INTO USERINFO (Username, MastheadUsername, UserCreationTime, LastLoginTime, UserID, "
      "UnmanagedAssetPrivilege, IsMaster, CustomContent, PasswordLastChanged, CanCreateActions, PostActionBehavior, "
      "ActionScriptCommands, CanLock, CanSendMultipleRefresh, CanSubmitQueries, ConsoleLogin, APILogin, WebUILogin) "
      "VALUES ('op', 'op', now(), now(), 7, 0, 0, 0, now(), 1, 0, 0, 0, 0, 0, 1, 1, 1)");
  EXPECT_EQ(Rows("SELECT LoginPermission, IsDeleted, ShowOtherUsersActions, StopOtherUsersActions, "
                 "PasswordHashAlgorithm, encode(ManyVersion, 'hex') FROM USERINFO"),
            "2|0|0|0|0|00000000");

  Run("INSERT INTO DBINFO (Version, ServerID, DatabaseEpoch) VALUES ('1', 0, now())");
  EXPECT_EQ(Rows("SELECT MaxObjectID, encode(MaxManyVersion, 'hex') FROM DBINFO"), "1|00000000");

  Run("INSERT INTO REMEDO_COMMENTS (SiteID, ID, Comment, RowID) VALUES (1, 2, 'seen', 0)");
  EXPECT_EQ(Rows("SELECT CommentTime IS NOT NULL, IsDeleted FROM REMEDO_COMMENTS"), "1|0");
}

TEST_F(SchemaTableGroupsOnPostgreSQL, PrivateAndSharedDashboardValuesOfOneNameAreTwoRows) {
  for (int isPrivate : {0, 1})
    Run("INSERT INTO DASHBOARDDATA (DashboardID, Username, UserID, IsPrivate, Name, Value, IsDeleted) VALUES "
        "('board', 'op', 7, " +
        std::to_string(isPrivate) + ", 'filter', '\\x01'::bytea, 0)");
  EXPECT_THROW(Run("INSERT INTO DASHBOARDDATA (DashboardID, Username, UserID, IsPrivate, Name, Value, IsDeleted) "
                   "VALUES ('board', 'op', 7, 1, 'filter', '\\x02'::bytea, 0)"),
               ODBCException);
  EXPECT_EQ(Rows("SELECT count(*), count(DISTINCT Sequence) FROM DASHBOARDDATA"), "2|2");
}

}  // namespace
