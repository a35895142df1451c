// Text input parameters bound to a statement. The driver reads a bound
// parameter's buffer when the statement executes, so a holder must stay
// alive, where it is, from Bind until the statement is done with it: holders
// can be neither copied nor moved.
#pragma once

#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/Charsets/UTF16Transcoding.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <cstddef>

namespace ODBCParameterDetail {
// A UTF-16 zero for binding an empty text.
inline constexpr char16_t EmptyText[1] = {u'\0'};
}  // namespace ODBCParameterDetail

// A text parameter declared as at most N characters. A longer text is handed
// to the driver whole, not cut.
template <std::size_t N>
class SQLBindCharParameter {
public:
  SQLBindCharParameter() = default;
  SQLBindCharParameter(const SQLBindCharParameter&) = delete;
  SQLBindCharParameter& operator=(const SQLBindCharParameter&) = delete;

  // The empty text binds SQL NULL with `emptyIsNull`, else the empty string.
  // Text that is not valid UTF-8 raises the strict conversion's error.
  void Bind(ODBCStatement& statement, SQLUSMALLINT parameter, UTF8Ref text, bool emptyIsNull) {
    text_ = ConvertUTF8ToUTF16(text);
    if (!text_.Empty())
      indicator_ = static_cast<SQLLEN>(text_.Length() * sizeof(char16_t));
    else
      indicator_ = emptyIsNull ? SQL_NULL_DATA : 0;
    void* buffer = text_.Empty() ? const_cast<char16_t*>(ODBCParameterDetail::EmptyText) : text_.Begin();
    statement.CheckResult(SQLBindParameter(statement.GetHandle(), parameter, SQL_PARAM_INPUT, SQL_C_WCHAR,
                                           SQL_WVARCHAR, N, 0, buffer, static_cast<SQLLEN>(2 * N + 2),
                                           &indicator_));
  }

  SQLLEN Indicator() const noexcept { return indicator_; }

private:
  AutoUString<UTF16> text_;
  SQLLEN indicator_ = 0;
};

// A text parameter of any length (documents, field contents), declared as
// long wide text.
class WideStringParameter {
public:
  WideStringParameter() = default;
  WideStringParameter(const WideStringParameter&) = delete;
  WideStringParameter& operator=(const WideStringParameter&) = delete;

  void Bind(ODBCStatement& statement, SQLUSMALLINT parameter, UTF8Ref text);
  void BindNull(ODBCStatement& statement, SQLUSMALLINT parameter);

  SQLLEN Indicator() const noexcept { return indicator_; }

private:
  void BindBuffer(ODBCStatement& statement, SQLUSMALLINT parameter);

  SQLLEN indicator_ = 0;
  AutoUString<UTF16> text_;
};
