#include "Shared/Database/Queries/ActionSiteCreationTime.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/SQLTimestamp.h"

DateTime GetActionSiteCreationTime(DatabaseConnection& connection) {
  ODBCStatement statement(connection.GetODBCConnection());
  SQL_TIMESTAMP_STRUCT value{};
  SQLLEN indicator = 0;
  statement.CheckResult(
      SQLBindCol(statement.GetHandle(), 1, SQL_C_TYPE_TIMESTAMP, &value, sizeof value, &indicator));
  statement.ExecuteDirect(UTF8Ref(ActionSiteCreationTimeQuery::Text));
  if (!statement.Fetch() || indicator == SQL_NULL_DATA) throw NothingReturnedFromQuery();
  return DateTimeFromSQLTimestamp(value);
}
