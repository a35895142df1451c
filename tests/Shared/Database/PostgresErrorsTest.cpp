#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/ODBCTransaction.h"
#include "tests/Support/PostgresTestServer.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <thread>

namespace {

// Real server errors reach callers as the classes they catch.
class PostgresErrorsTest : public PostgresDatabaseTest {
protected:
  void Run(DatabaseConnection& connection, const std::string& sql) {
    ODBCStatement statement(connection.GetODBCConnection());
    statement.ExecuteDirect(sql);
  }
};

TEST_F(PostgresErrorsTest, MissingTable) {
  const auto connection = Connect();
  try {
    Run(*connection, "SELECT * FROM no_such_table");
    ADD_FAILURE();
  } catch (const InvalidObjectError& e) {
    EXPECT_TRUE(e.GetMessage().View().starts_with("Database Error: ")) << e.GetMessage().View();
    EXPECT_NE(e.GetMessage().View().find("42P01"), std::string_view::npos) << e.GetMessage().View();
  }
}

TEST_F(PostgresErrorsTest, StatementTimeout) {
  const auto connection = Connect();
  Run(*connection, "SET statement_timeout = 50");
  EXPECT_THROW(Run(*connection, "SELECT pg_sleep(5)"), DatabaseTimeoutExpiredError);
  // The connection stays usable.
  Run(*connection, "SELECT 1");
}

TEST_F(PostgresErrorsTest, DroppedConnection) {
  const auto connection = Connect();
  ODBCStatement statement(connection->GetODBCConnection());
  statement.ExecuteDirect("SELECT pg_backend_pid()");
  ASSERT_TRUE(statement.Fetch());
  const std::string pid = statement.GetStringColumn(1).ToStdString();
  statement.CloseCursor();
  Server().Execute("SELECT pg_terminate_backend(" + pid + ")");
  try {
    Run(*connection, "SELECT 1");
    ADD_FAILURE();
  } catch (const DatabaseConnectionError& e) {
    EXPECT_TRUE(e.GetMessage().View().starts_with("Database Error: ")) << e.GetMessage().View();
  }
}

TEST_F(PostgresErrorsTest, Deadlock) {
  const auto setup = Connect();
  Run(*setup, "CREATE TABLE locks (id int PRIMARY KEY, n int); INSERT INTO locks VALUES (1, 0), (2, 0)");
  const auto first = Connect();
  const auto second = Connect();
  ODBCTransaction firstTransaction(first->GetODBCConnection());
  ODBCTransaction secondTransaction(second->GetODBCConnection());
  Run(*first, "UPDATE locks SET n = 1 WHERE id = 1");
  Run(*second, "UPDATE locks SET n = 2 WHERE id = 2");
  // Each now waits for the row the other holds; the server ends one of them.
  std::exception_ptr firstFailure;
  // Whichever ends its transaction at once, so that the other can go on.
  std::thread waiter([&] {
    try {
      Run(*first, "UPDATE locks SET n = 1 WHERE id = 2");
    } catch (...) {
      firstFailure = std::current_exception();
    }
    firstTransaction.Rollback();
  });
  std::exception_ptr secondFailure;
  try {
    Run(*second, "UPDATE locks SET n = 2 WHERE id = 1");
  } catch (...) {
    secondFailure = std::current_exception();
  }
  secondTransaction.Rollback();
  waiter.join();
  ASSERT_TRUE((firstFailure == nullptr) != (secondFailure == nullptr));
  try {
    std::rethrow_exception(firstFailure ? firstFailure : secondFailure);
  } catch (const DatabaseDeadlockException& e) {
    EXPECT_NE(e.GetMessage().View().find("40P01"), std::string_view::npos) << e.GetMessage().View();
  }
}

}  // namespace
