#include "Shared/Database/Queries/LastUsedSequence.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/Interface/ServerDataContext.h"
#include "Shared/Database/Interface/ServerDataReceiver.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/StatementText.h"
#include "Shared/Portable/Binary/BinaryValueEncoding.h"

#include <sqlext.h>

std::int64_t GetLastUsedSequence(DatabaseConnection& connection) {
  ODBCStatement statement(connection.GetODBCConnection());
  std::int64_t value = 0;
  SQLLEN indicator = 0;
  switch (connection.GetDatabaseKind()) {
    case DatabaseKind::SQLServer:
    case DatabaseKind::Relda:
      statement.CheckResult(SQLBindParameter(statement.GetHandle(), 1, SQL_PARAM_INPUT_OUTPUT, SQL_C_SBIGINT,
                                             SQL_BIGINT, 0, 0, &value, 0, &indicator));
      statement.ExecuteDirect(UTF8Ref(StatementText<LastUsedSequenceCall>(connection.GetDatabaseKind())));
      break;
    case DatabaseKind::PostgreSQL:
      statement.CheckResult(SQLBindCol(statement.GetHandle(), 1, SQL_C_SBIGINT, &value, 0, &indicator));
      statement.ExecuteDirect(UTF8Ref(LastUsedSequenceCall::PostgreSQL));
      if (!statement.Fetch()) throw NothingReturnedFromQuery();
      break;
  }
  if (indicator == SQL_NULL_DATA || value == 0) throw NothingReturnedFromQuery();
  return value;
}

void ServeLastUsedSequence(const ServerDataContext& context) {
  const std::int64_t sequence = GetLastUsedSequence(context.Connection());
  ServerDataReceiver receiver(context);
  receiver.Start();
  WriteInt64(receiver, sequence);
  receiver.End();
}
