#include "Shared/Database/ODBCColumns.h"

#include "Shared/Database/DatabaseConnection.h"

SQLIntegerColumn::SQLIntegerColumn(const DatabaseConnection& connection) : kind_(connection.GetDatabaseKind()) {}

void SQLIntegerColumn::Bind(ODBCStatement& statement, SQLUSMALLINT column) {
  switch (kind_) {
    case DatabaseKind::SQLServer:
      statement.CheckResult(SQLBindCol(statement.GetHandle(), column, SQL_C_BINARY, bytes_, 8, &indicator_));
      return;
    case DatabaseKind::Relda:
    case DatabaseKind::PostgreSQL:
      statement.CheckResult(SQLBindCol(statement.GetHandle(), column, SQL_C_SBIGINT, &value_, 0, &indicator_));
      return;
  }
}

std::int64_t SQLIntegerColumn::GetValue() const noexcept {
  switch (kind_) {
    case DatabaseKind::SQLServer: {
      std::uint64_t value = 0;
      for (const std::uint8_t byte : bytes_) value = (value << 8) | byte;
      return static_cast<std::int64_t>(value);
    }
    case DatabaseKind::Relda:
    case DatabaseKind::PostgreSQL: return value_;
  }
  return value_;
}
