#include "Shared/Sites/Objects/ObjectStore.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCParameters.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/StatementText.h"

#include <sqlext.h>

std::uint32_t ObjectStore::CreateNewObjectID(DatabaseConnection& connection, UTF8Ref siteName) {
  ODBCStatement statement(connection.GetODBCConnection());
  // PostgreSQL returns the identifier as a row; the others as an output
  // parameter before the site name.
  const bool returnsRow = connection.GetDatabaseKind() == DatabaseKind::PostgreSQL;
  SQLBIGINT id = 0;
  SQLLEN indicator = 0;
  if (!returnsRow)
    statement.CheckResult(SQLBindParameter(statement.GetHandle(), 1, SQL_PARAM_OUTPUT, SQL_C_SBIGINT, SQL_BIGINT, 0,
                                           0, &id, 0, &indicator));
  WideStringParameter site;
  site.Bind(statement, returnsRow ? 1 : 2, siteName);
  statement.ExecuteDirect(UTF8Ref(StatementText<CreateNewObjectIDCall>(connection.GetDatabaseKind())));
  if (returnsRow) {
    if (!statement.Fetch()) throw NothingReturnedFromQuery();
    statement.CheckResult(SQLGetData(statement.GetHandle(), 1, SQL_C_SBIGINT, &id, sizeof id, &indicator));
  }
  if (indicator == SQL_NULL_DATA) throw NothingReturnedFromQuery();
  return static_cast<std::uint32_t>(id);
}
