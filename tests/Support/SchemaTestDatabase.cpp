#include "tests/Support/SchemaTestDatabase.h"

#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/Schema/PostgreSQLDatabaseCreation.h"

#include <unistd.h>

#include <mutex>

namespace {

std::mutex schemaLock;
std::uint64_t clonesMade = 0;

bool TemplateExists(PostgresTestServer& server) {
  const std::unique_ptr<DatabaseConnection> connection = server.Connect();
  ODBCStatement statement(connection->GetODBCConnection());
  statement.ExecuteDirect(std::string("select 1 from pg_database where datname = '") + SchemaTemplateDatabase + "'");
  return statement.Fetch();
}

}  // namespace

std::string CreateDatabaseFromSchemaTemplate(PostgresTestServer& server) {
  std::lock_guard lock(schemaLock);
  // A server restarted by StopShared starts without the template.
  if (!TemplateExists(server)) CreatePostgreSQLDatabase(server.Parameters("postgres"), SchemaTemplateDatabase);
  const std::string name = "schema_" + std::to_string(::getpid()) + "_" + std::to_string(++clonesMade);
  server.Execute("CREATE DATABASE " + name + " TEMPLATE " + SchemaTemplateDatabase);
  // Settings of a database are not copied with it.
  server.Execute("ALTER DATABASE " + name + " SET search_path TO dbo, webui, public");
  return name;
}

void SchemaDatabaseTest::SetUp() {
  server_ = &PostgresTestServer::Shared();
  database_ = CreateDatabaseFromSchemaTemplate(*server_);
}

void SchemaDatabaseTest::TearDown() {
  if (server_ != nullptr && !database_.empty()) server_->DropDatabase(database_);
}
