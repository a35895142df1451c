#include "Shared/Database/DatabaseConnection.h"

#include "Shared/Database/ODBCColumns.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCStatement.h"

#include <sqlext.h>

namespace {

UTF8Ref ServerVersionQuery(DatabaseKind kind) {
  switch (kind) {
    case DatabaseKind::SQLServer: return "select SERVERPROPERTY('ProductVersion')";
    case DatabaseKind::Relda: return "select SERVICE_LEVEL from table( SYSPROC.ENV_GET_INST_INFO() )";
    case DatabaseKind::PostgreSQL: return "SHOW server_version";
  }
  return {};
}

}  // namespace

std::unique_ptr<DatabaseConnection> DatabaseConnection::Create(const DatabaseConnectionParameters& parameters) {
  return std::make_unique<DatabaseConnection>(parameters);
}

// ODBC 2, so that the driver manager reports the SQLSTATEs that the error
// rules test (a time-out is "S1T00").
DatabaseConnection::DatabaseConnection(const DatabaseConnectionParameters& parameters)
    : parameters_(parameters), environment_(SQL_OV_ODBC2) {
  connection_.emplace(environment_, parameters_.GetConnectionString(), LoginTimeoutMicroseconds);
}

DatabaseConnection::~DatabaseConnection() { connection_.reset(); }

SQLHDBC DatabaseConnection::GetODBCConnection() const {
  if (!connection_)
    throw DatabaseConnectionError(FormatDatabaseError("The connection to the database is closed."));
  return connection_->GetHandle();
}

void DatabaseConnection::Reconnect() {
  connection_.reset();
  connection_.emplace(environment_, parameters_.GetConnectionString(), LoginTimeoutMicroseconds);
}

AutoUString<UTF8> DatabaseConnection::GetServerVersion() {
  ODBCStatement statement(GetODBCConnection());
  SQLTextColumn<128> version;
  version.Bind(statement, 1);
  statement.ExecuteDirect(ServerVersionQuery(GetDatabaseKind()));
  if (!statement.Fetch()) return AutoUString<UTF8>();
  return version.GetText();
}
