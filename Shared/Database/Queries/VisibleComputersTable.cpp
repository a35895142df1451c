#include "Shared/Database/Queries/VisibleComputersTable.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/StatementText.h"

VisibleComputersTable::VisibleComputersTable(DatabaseConnection& connection, std::int32_t userID)
    : connection_(connection) {
  const DatabaseKind kind = connection.GetDatabaseKind();
  if (kind == DatabaseKind::PostgreSQL) {
    // A table left by an earlier query on this pooled connection must not
    // lend its computers to this one.
    ODBCStatement(connection.GetODBCConnection()).ExecuteDirect(UTF8Ref(VisibleComputersDrop::PostgreSQL));
  }
  ODBCStatement(connection.GetODBCConnection()).ExecuteDirect(UTF8Ref(StatementText<VisibleComputersCreate>(kind)));
  try {
    ODBCStatement fill(connection.GetODBCConnection());
    SQLINTEGER user = userID;
    fill.CheckResult(SQLBindParameter(fill.GetHandle(), 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &user, 0,
                                      nullptr));
    fill.ExecuteDirect(UTF8Ref(StatementText<VisibleComputersFill>(kind)));
  } catch (...) {
    Drop();
    throw;
  }
}

VisibleComputersTable::~VisibleComputersTable() { Drop(); }

void VisibleComputersTable::Drop() noexcept {
  const std::string_view drop = StatementText<VisibleComputersDrop>(connection_.GetDatabaseKind());
  if (drop.empty()) return;
  try {
    ODBCStatement(connection_.GetODBCConnection()).ExecuteDirect(UTF8Ref(drop));
  } catch (...) {
  }
}

void FetchVisibleComputerIDs(DatabaseConnection& connection, RowReceiver<ComputerID>& receiver) {
  ODBCStatement statement(connection.GetODBCConnection());
  SQLINTEGER id = 0;
  SQLLEN indicator = 0;
  statement.CheckResult(SQLBindCol(statement.GetHandle(), 1, SQL_C_SLONG, &id, 0, &indicator));
  statement.ExecuteDirect(UTF8Ref(StatementText<VisibleComputerIDsSelect>(connection.GetDatabaseKind())));
  receiver.BeginRows();
  while (statement.Fetch()) receiver.Row(static_cast<ComputerID>(id));
  receiver.EndRows();
}
