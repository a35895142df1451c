#include "Shared/Database/ODBCParameters.h"

void WideStringParameter::Bind(ODBCStatement& statement, SQLUSMALLINT parameter, UTF8Ref text) {
  text_ = ConvertUTF8ToUTF16(text);
  indicator_ = static_cast<SQLLEN>(text_.Length() * sizeof(char16_t));
  BindBuffer(statement, parameter);
}

void WideStringParameter::BindNull(ODBCStatement& statement, SQLUSMALLINT parameter) {
  text_.Clear();
  indicator_ = SQL_NULL_DATA;
  BindBuffer(statement, parameter);
}

void WideStringParameter::BindBuffer(ODBCStatement& statement, SQLUSMALLINT parameter) {
  void* buffer = text_.Empty() ? const_cast<char16_t*>(ODBCParameterDetail::EmptyText) : text_.Begin();
  statement.CheckResult(SQLBindParameter(statement.GetHandle(), parameter, SQL_PARAM_INPUT, SQL_C_WCHAR,
                                         SQL_WLONGVARCHAR, 0, 0, buffer, 0, &indicator_));
}
