#include "Shared/Database/Queries/NewManyVersion.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/StatementText.h"

#include <sqlext.h>

#include <cstdint>

ManyVersion CreateNewManyVersion(DatabaseConnection& connection) {
  ODBCStatement statement(connection.GetODBCConnection());
  const DatabaseKind kind = connection.GetDatabaseKind();
  switch (kind) {
    case DatabaseKind::SQLServer:
    case DatabaseKind::Relda: {
      std::uint8_t bytes[512] = {};
      SQLLEN length = 0;
      statement.CheckResult(SQLBindParameter(statement.GetHandle(), 1, SQL_PARAM_OUTPUT, SQL_C_BINARY, SQL_VARBINARY,
                                             sizeof bytes, 0, bytes, sizeof bytes, &length));
      statement.ExecuteDirect(UTF8Ref(StatementText<CreateNewManyVersionCall>(kind)));
      return ManyVersion::FromBinary(bytes, length);
    }
    case DatabaseKind::PostgreSQL:
      break;
  }
  statement.ExecuteDirect(UTF8Ref(StatementText<CreateNewManyVersionCall>(kind)));
  if (!statement.Fetch()) throw NothingReturnedFromQuery();
  const AutoUString<Binary8Bit> bytes = statement.GetBinaryColumn(1);
  return ManyVersion::FromBinary(ConstData(bytes.View()));
}
