#include "Shared/Database/Schema/PostgreSQLDatabaseCreation.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/Schema/ActionStateStrings.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"

std::string QuotePostgreSQLIdentifier(std::string_view name) {
  std::string quoted = "\"";
  for (char c : name) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

void CreatePostgreSQLDatabase(const DatabaseConnectionParameters& server, std::string_view name,
                              const SchemaProgress& progress) {
  ORV_REQUIRE(server.Kind() == DatabaseKind::PostgreSQL);
  const std::string quoted = QuotePostgreSQLIdentifier(name);
  {
    // CREATE DATABASE cannot run inside a transaction; these run one by one
    // in autocommit.
    const std::unique_ptr<DatabaseConnection> maintenance = DatabaseConnection::Create(server);
    ExecuteSQLOnConnectionHandle(maintenance->GetODBCConnection(),
                                 "CREATE DATABASE " + quoted + " ENCODING 'UTF8' TEMPLATE template0");
    ExecuteSQLOnConnectionHandle(maintenance->GetODBCConnection(),
                                 "ALTER DATABASE " + quoted + " SET search_path TO dbo, webui, public");
  }
  DatabaseConnectionParameters parameters = server;
  parameters.SetDatabaseName(UTF8Ref(name));
  const std::unique_ptr<DatabaseConnection> connection = DatabaseConnection::Create(parameters);
  ApplySchemaObjects(*connection, progress);
  InsertActionStateStrings(*connection);
}
