#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCStatement.h"
#include "tests/Support/PostgresTestServer.h"

#include <gtest/gtest.h>

namespace {

class DatabaseConnectionTest : public PostgresDatabaseTest {};

TEST_F(DatabaseConnectionTest, OpensReportsTheVersionAndReconnects) {
  const auto connection = Connect();
  EXPECT_EQ(connection->GetDatabaseKind(), DatabaseKind::PostgreSQL);
  EXPECT_TRUE(connection->GetServerVersion().View().starts_with("15.")) << connection->GetServerVersion().View();
  connection->Reconnect();
  EXPECT_TRUE(connection->GetServerVersion().View().starts_with("15."));
}

}  // namespace
