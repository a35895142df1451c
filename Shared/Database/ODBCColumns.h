// Result columns bound to fixed buffers. The driver writes a bound column's
// buffer at each fetch, so a holder must stay alive, where it is, from Bind
// until the statement is done: holders can be neither copied nor moved.
#pragma once

#include "Shared/Database/DatabaseKind.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/Charsets/UTF16Transcoding.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

class DatabaseConnection;

// A wide-text column of at most N characters.
template <std::size_t N>
class SQLTextColumn {
public:
  SQLTextColumn() = default;
  SQLTextColumn(const SQLTextColumn&) = delete;
  SQLTextColumn& operator=(const SQLTextColumn&) = delete;

  void Bind(ODBCStatement& statement, SQLUSMALLINT column) {
    statement.CheckResult(
        SQLBindCol(statement.GetHandle(), column, SQL_C_WCHAR, buffer_, BufferLength(), &indicator_));
  }

  // The fetched text, at most N characters; SQL NULL gives the empty text.
  AutoUString<UTF8> GetText() const {
    if (indicator_ == SQL_NULL_DATA) return AutoUString<UTF8>();
    // A text cut to the buffer reports its whole length, or none at all.
    const std::size_t units =
        indicator_ < 0 ? N : std::min(static_cast<std::size_t>(indicator_) / sizeof(char16_t), N);
    return ConvertUTF16ToUTF8(UStringRef<UTF16>(buffer_, buffer_ + units));
  }

  char16_t* Buffer() noexcept { return buffer_; }
  static constexpr SQLLEN BufferLength() noexcept { return static_cast<SQLLEN>(2 * N + 2); }
  SQLLEN& Indicator() noexcept { return indicator_; }

private:
  char16_t buffer_[N + 1] = {};
  SQLLEN indicator_ = SQL_NULL_DATA;
};

// A 64-bit integer column. SQL Server hands the integer over as 8 bytes,
// most significant first; Relda and PostgreSQL as a native integer.
class SQLIntegerColumn {
public:
  explicit SQLIntegerColumn(const DatabaseConnection& connection);
  explicit SQLIntegerColumn(DatabaseKind kind) noexcept : kind_(kind) {}
  SQLIntegerColumn(const SQLIntegerColumn&) = delete;
  SQLIntegerColumn& operator=(const SQLIntegerColumn&) = delete;

  void Bind(ODBCStatement& statement, SQLUSMALLINT column);
  std::int64_t GetValue() const noexcept;
  bool IsNull() const noexcept { return indicator_ == SQL_NULL_DATA; }

  // The buffer of the SQL Server form.
  std::uint8_t* Bytes() noexcept { return bytes_; }

private:
  std::uint8_t bytes_[8] = {};
  std::int64_t value_ = 0;
  SQLLEN indicator_ = 8;
  DatabaseKind kind_;
};
