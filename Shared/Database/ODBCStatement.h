// One ODBC statement on a connection's handle: execute directly or prepared,
// fetch, read columns of any size. Copies share the handle, which is freed
// with the last copy; a statement must not outlive its connection. Text goes
// to the driver as UTF-16 and comes back as UTF-8. Every failed call raises
// through CheckODBCResult.
#pragma once

#include "Shared/Portable/Platform/ReferenceCounterPL.h"
#include "Shared/Portable/Pipeline/GrowableBuffer.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <string>

// The state of a statement whose parameter data is sent in pieces while it
// executes: send every piece, then an empty one, then Finish.
class ODBCDataAtExecution {
public:
  ODBCDataAtExecution(SQLHSTMT statement, SQLRETURN lastResult, SQLPOINTER token) noexcept
      : statement_(statement), lastResult_(lastResult), token_(token) {}

  // An empty piece is sent only while nothing has been sent for the
  // parameter (an empty value); later ones carry nothing, and some drivers
  // refuse them.
  void PutData(ConstData bytes);
  // Ends the parameter; 99 (the next parameter wants data) is accepted.
  void Finish();

  SQLRETURN LastResult() const noexcept { return lastResult_; }
  // The value the caller bound as the parameter's buffer, naming the
  // parameter that wants data.
  SQLPOINTER Token() const noexcept { return token_; }

private:
  SQLHSTMT statement_;
  SQLRETURN lastResult_;
  SQLPOINTER token_;
  bool sentData_ = false;
};

class ODBCStatement : private ReferenceCounterPL {
public:
  explicit ODBCStatement(SQLHDBC connection);
  ODBCStatement(const ODBCStatement& other);
  ODBCStatement& operator=(const ODBCStatement&) = delete;
  ~ODBCStatement() override;

  SQLHSTMT GetHandle() const noexcept { return statement_; }

  // Each of these logs the text in the "database" category first.
  void ExecuteDirect(UTF8Ref sql);
  // False when the driver answered "no data".
  bool ExecuteDirectHasRows(UTF8Ref sql);
  // For batches: consumes every result, so that every error in it is raised.
  void ExecuteDirectAllResults(UTF8Ref sql);
  void Prepare(UTF8Ref sql);
  // A parameter must be bound for data at execution (SQL_DATA_AT_EXEC).
  ODBCDataAtExecution ExecuteDirectWithData(UTF8Ref sql);

  void Execute();
  // False after the last row.
  bool Fetch();
  // Makes the statement ready to execute again.
  void CloseCursor();
  void ResetParameters();
  void UnbindColumns();
  void SetAttribute(SQLINTEGER attribute, std::int32_t value);
  std::int64_t GetRowCount();
  // Raises for a failed binding call of the caller's.
  void CheckResult(SQLRETURN result);

  // Column readers, 1-based; each reads the whole value.
  // SQL NULL gives the empty text.
  AutoUString<UTF8> GetStringColumn(SQLUSMALLINT column);
  AutoUString<Binary8Bit> GetBinaryColumn(SQLUSMALLINT column);
  // The byte count, or -1 when the value is NULL or has no bytes.
  std::int64_t GetBinaryColumnInto(SQLUSMALLINT column, AutoUString<Binary8Bit>& target);
  // The byte count, or -1 for NULL (target emptied).
  std::int64_t GetColumnInto(SQLUSMALLINT column, std::string& target);
  // The byte count, or -1 for NULL (buffer emptied); the bytes become the
  // buffer's filled part.
  std::int64_t GetBinaryColumnBuffer(SQLUSMALLINT column, GrowableBuffer& target);

private:
  SQLRETURN ExecuteDirectAccepting(UTF8Ref sql, SQLRETURN accepted);

  SQLHSTMT statement_ = SQL_NULL_HSTMT;
};

// Runs one text on a temporary statement; false when the driver answered
// "no data".
bool ExecuteSQLOnConnectionHandle(SQLHDBC connection, UTF8Ref sql);
