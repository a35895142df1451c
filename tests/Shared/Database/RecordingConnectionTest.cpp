#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/ODBCTransaction.h"
#include "tests/Support/RecordingConnection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

TEST(RecordingConnection, RecordsTheTextsOfEachKind) {
  const RecordingConnection server(DatabaseKind::SQLServer);
  EXPECT_EQ(server.Connection().GetDatabaseKind(), DatabaseKind::SQLServer);
  // No row comes back: the version is empty.
  EXPECT_EQ(server.Connection().GetServerVersion().ToStdString(), "");
  EXPECT_EQ(RecordingConnection::TakeStatements(), Texts{"select SERVERPROPERTY('ProductVersion')"});

  const RecordingConnection relda(DatabaseKind::Relda);
  EXPECT_EQ(relda.Connection().GetDatabaseKind(), DatabaseKind::Relda);
  EXPECT_EQ(relda.Connection().GetServerVersion().ToStdString(), "");
  {
    ODBCTransaction transaction(relda.Connection().GetODBCConnection());
    ODBCStatement statement(relda.Connection().GetODBCConnection());
    statement.Prepare("UPDATE T SET \xC3\xA9 = ?");
    statement.Execute();
    transaction.Commit();
  }
  EXPECT_EQ(RecordingConnection::TakeStatements(),
            (Texts{"select SERVICE_LEVEL from table( SYSPROC.ENV_GET_INST_INFO() )", "UPDATE T SET \xC3\xA9 = ?"}));
}

// Diagnostics made up for the servers that cannot run here travel through the
// driver manager, which reports ODBC 2 states to an ODBC 2 program.
TEST(RecordingConnection, FailuresReachTheCallerAsTheirClasses) {
  const RecordingConnection server(DatabaseKind::SQLServer);
  ODBCStatement statement(server.Connection().GetODBCConnection());
  RecordingConnection::FailNext("08S01", 0, "[Microsoft][ODBC Driver] Communication link failure");
  EXPECT_THROW(statement.ExecuteDirect("SELECT 1"), DatabaseConnectionError);
  RecordingConnection::FailNext("HYT00", 0, "Query timeout expired");
  try {
    statement.ExecuteDirect("SELECT 2");
    ADD_FAILURE();
  } catch (const DatabaseTimeoutExpiredError& e) {
    EXPECT_EQ(e.GetMessage().ToStdString(), "Database Error: Query timeout expired (S1T00: 0)");
  }
  RecordingConnection::FailNext("42S02", 208, "Invalid object name 'X'.");
  EXPECT_THROW(statement.ExecuteDirect("SELECT 3"), InvalidObjectError);
  EXPECT_EQ(RecordingConnection::TakeStatements(), (Texts{"SELECT 1", "SELECT 2", "SELECT 3"}));

  const RecordingConnection relda(DatabaseKind::Relda);
  ODBCStatement reldaStatement(relda.Connection().GetODBCConnection());
  RecordingConnection::FailNext("08001", -1013, "SQL1013N The database alias name cannot be found.");
  EXPECT_THROW(reldaStatement.ExecuteDirect("SELECT 4"), ReldaDatabaseDoesNotExist);
  EXPECT_EQ(RecordingConnection::TakeStatements(), Texts{"SELECT 4"});
}

TEST(DatabaseConnection, StaysClosedAfterAFailedReconnect) {
  const RecordingConnection server(DatabaseKind::SQLServer);
  RecordingConnection::FailNext("08001", 0, "Server not found");
  EXPECT_THROW(server.Connection().Reconnect(), DatabaseConnectionError);
  EXPECT_THROW(server.Connection().GetODBCConnection(), DatabaseConnectionError);
  EXPECT_THROW(server.Connection().GetServerVersion(), DatabaseConnectionError);
  server.Connection().Reconnect();
  EXPECT_NO_THROW(ODBCStatement(server.Connection().GetODBCConnection()).ExecuteDirect("SELECT 1"));
}

}  // namespace
