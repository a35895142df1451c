#include "Shared/Database/ODBCInputParameters.h"

namespace {

void Bind(ODBCStatement& statement, SQLUSMALLINT parameter, SQLSMALLINT cType, SQLSMALLINT sqlType, void* value,
          SQLLEN* indicator) {
  statement.CheckResult(
      SQLBindParameter(statement.GetHandle(), parameter, SQL_PARAM_INPUT, cType, sqlType, 0, 0, value, 0, indicator));
}

}  // namespace

void BindInputParameter(ODBCStatement& statement, SQLUSMALLINT parameter, std::int32_t& value, SQLLEN* indicator) {
  Bind(statement, parameter, SQL_C_SLONG, SQL_INTEGER, &value, indicator);
}

void BindInputParameter(ODBCStatement& statement, SQLUSMALLINT parameter, std::int32_t& value, SQLSMALLINT sqlType) {
  Bind(statement, parameter, SQL_C_SLONG, sqlType, &value, nullptr);
}

void BindInputParameter(ODBCStatement& statement, SQLUSMALLINT parameter, std::int16_t& value, SQLLEN* indicator) {
  Bind(statement, parameter, SQL_C_SSHORT, SQL_SMALLINT, &value, indicator);
}

void BindInputParameter(ODBCStatement& statement, SQLUSMALLINT parameter, std::int64_t& value, SQLLEN* indicator) {
  Bind(statement, parameter, SQL_C_SBIGINT, SQL_BIGINT, &value, indicator);
}

void BindInputParameter(ODBCStatement& statement, SQLUSMALLINT parameter, std::uint8_t& value, SQLLEN* indicator) {
  Bind(statement, parameter, SQL_C_UTINYINT, SQL_TINYINT, &value, indicator);
}
