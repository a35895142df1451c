#include "Shared/Database/Queries/DeletedObjects.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/Interface/SequenceRange.h"
#include "Shared/Database/Interface/ServerDataContext.h"
#include "Shared/Database/Interface/ServerDataWriter.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/StatementText.h"
#include "Shared/Portable/Net/CGIParameterMgr.h"
#include "Shared/Portable/Net/URLInfo.h"

#include <sqlext.h>

void FetchDeletedObjects(DatabaseConnection& connection, const SequenceRange& range,
                         RowReceiver<DeletedObjectRow>& receiver) {
  ODBCStatement statement(connection.GetODBCConnection());
  std::uint64_t lower = range.lower;
  std::uint64_t upper = range.upper;
  statement.CheckResult(SQLBindParameter(statement.GetHandle(), 1, SQL_PARAM_INPUT, SQL_C_UBIGINT, SQL_BIGINT, 0, 0,
                                         &lower, 0, nullptr));
  statement.CheckResult(SQLBindParameter(statement.GetHandle(), 2, SQL_PARAM_INPUT, SQL_C_UBIGINT, SQL_BIGINT, 0, 0,
                                         &upper, 0, nullptr));
  SQLINTEGER id = 0;
  SQLSMALLINT contentType = 0;
  SQLLEN idIndicator = 0;
  SQLLEN contentTypeIndicator = 0;
  statement.CheckResult(SQLBindCol(statement.GetHandle(), 1, SQL_C_SLONG, &id, 0, &idIndicator));
  statement.CheckResult(
      SQLBindCol(statement.GetHandle(), 2, SQL_C_SSHORT, &contentType, 0, &contentTypeIndicator));
  statement.ExecuteDirect(UTF8Ref(StatementText<FetchDeletedObjectsCall>(connection.GetDatabaseKind())));
  receiver.BeginRows();
  while (statement.Fetch())
    receiver.Row(DeletedObjectRow(static_cast<std::uint32_t>(id), contentType == 0 && id != 0));
  receiver.EndRows();
}

void ServeDeletedObjects(const ServerDataContext& context) {
  const CGIParameterMgr parameters{URLInfo(context.RequestURL())};
  const SequenceRange range = ParseSequenceParameter(parameters, context.Connection());
  ServerDataWriter<DeletedObjectRow> writer(context);
  FetchDeletedObjects(context.Connection(), range, writer);
}
