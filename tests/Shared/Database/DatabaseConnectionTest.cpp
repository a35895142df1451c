#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/ODBCColumns.h"
#include "tests/Support/PostgresTestServer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DatabaseConnectionTest : public PostgresDatabaseTest {};

std::string QueryText(DatabaseConnection& connection, const std::string& sql) {
  ODBCStatement statement(connection.GetODBCConnection());
  statement.ExecuteDirect(sql);
  if (!statement.Fetch()) return "(no row)";
  return statement.GetStringColumn(1).ToStdString();
}

TEST_F(DatabaseConnectionTest, OpensReportsTheVersionAndReconnects) {
  const auto connection = Connect();
  EXPECT_EQ(connection->GetDatabaseKind(), DatabaseKind::PostgreSQL);
  EXPECT_TRUE(connection->GetServerVersion().View().starts_with("15.")) << connection->GetServerVersion().View();
  EXPECT_EQ(QueryText(*connection, "SELECT current_database()"), DatabaseName());
  const std::string before = QueryText(*connection, "SELECT pg_backend_pid()");
  connection->Reconnect();
  EXPECT_NE(QueryText(*connection, "SELECT pg_backend_pid()"), before);
  EXPECT_EQ(connection->GetDatabaseKind(), DatabaseKind::PostgreSQL);
}

TEST_F(DatabaseConnectionTest, ReportsTheApplicationAndKeepsPasswordsWhole) {
  // A password that would end the value, or start another attribute, if it
  // were written into the string as it stands.
  const std::string password = "a;b}c{d' \"e";
  Server().Execute("CREATE ROLE odd_login LOGIN PASSWORD 'a;b}c{d'' \"e'", DatabaseName());
  DatabaseConnectionParameters parameters("127.0.0.1", DatabaseKind::PostgreSQL, "odd_login", password,
                                          DatabaseName(), std::to_string(Server().Port()), "");
  parameters.SetApplicationName("Hestral Tests } 'x'");
  {
    const auto connection = DatabaseConnection::Create(parameters);
    EXPECT_EQ(QueryText(*connection, "SELECT current_user"), "odd_login");
    EXPECT_EQ(QueryText(*connection, "SELECT current_setting('application_name')"), "Hestral Tests } 'x'");
  }
  Server().Execute("DROP ROLE odd_login", DatabaseName());
}

TEST_F(DatabaseConnectionTest, OpensThroughTheDataSource) {
  const DatabaseConnectionParameters parameters(std::string_view(PostgresTestEnvironment::DataSourceName), Server().SuperuserName(),
                                                Server().SuperuserPassword(), "", "");
  EXPECT_EQ(parameters.Kind(), DatabaseKind::PostgreSQL);
  const auto connection = DatabaseConnection::Create(parameters);
  EXPECT_EQ(QueryText(*connection, "SELECT current_database()"), "postgres");
}

TEST_F(DatabaseConnectionTest, RefusedLoginsAndMissingDatabasesAreConnectionErrors) {
  const std::string port = std::to_string(Server().Port());
  const DatabaseConnectionParameters cases[] = {
      {"127.0.0.1", DatabaseKind::PostgreSQL, Server().SuperuserName(), "wrong", DatabaseName(), port, ""},
      {"127.0.0.1", DatabaseKind::PostgreSQL, "nobody_here", "x", DatabaseName(), port, ""},
      {"127.0.0.1", DatabaseKind::PostgreSQL, Server().SuperuserName(), Server().SuperuserPassword(), "no_such_db",
       port, ""},
  };
  for (const auto& parameters : cases) {
    try {
      DatabaseConnection::Create(parameters);
      ADD_FAILURE() << "connected";
    } catch (const DatabaseConnectionError& e) {
      EXPECT_TRUE(e.GetMessage().View().starts_with("Database Error: ")) << e.GetMessage().View();
      // The message names what went wrong but never the password.
      EXPECT_EQ(e.GetMessage().View().find(Server().SuperuserPassword()), std::string_view::npos);
    }
  }
}

TEST_F(DatabaseConnectionTest, ReconnectAfterTheServerDroppedTheConnection) {
  const auto connection = Connect();
  const std::string pid = QueryText(*connection, "SELECT pg_backend_pid()");
  Server().Execute("SELECT pg_terminate_backend(" + pid + ")");
  EXPECT_THROW(QueryText(*connection, "SELECT 1"), DatabaseConnectionError);
  connection->Reconnect();
  EXPECT_EQ(QueryText(*connection, "SELECT 1"), "1");
}

}  // namespace
