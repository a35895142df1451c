#include "Shared/Database/ODBCStatement.h"

#include "Shared/Database/ODBCColumnReading.h"
#include "Shared/Database/ODBCDiagnostics.h"
#include "Shared/Portable/Charsets/UTF16Transcoding.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"

#include <sqlucode.h>

#include <cstring>
#include <vector>

namespace {

void LogStatement(UTF8Ref sql) {
  if (IsLogCategoryEnabled("database")) LogLine("database") << sql;
}

SQLWCHAR* Wide(AutoUString<UTF16>& text) {
  text.Append(u'\0');
  return reinterpret_cast<SQLWCHAR*>(text.Begin());
}

}  // namespace

void ODBCDataAtExecution::PutData(ConstData bytes) {
  static std::uint8_t zero = 0;
  if (bytes.Length() == 0 && sentData_) return;
  sentData_ = true;
  SQLPOINTER data = bytes.Length() == 0 ? static_cast<SQLPOINTER>(&zero)
                                        : const_cast<std::uint8_t*>(bytes.begin);
  lastResult_ = SQLPutData(statement_, data, static_cast<SQLLEN>(bytes.Length()));
  CheckODBCResult(lastResult_, statement_, ODBCHandleType::Statement);
}

void ODBCDataAtExecution::Finish() {
  sentData_ = false;
  lastResult_ = SQLParamData(statement_, &token_);
  if (lastResult_ != SQL_NEED_DATA) CheckODBCResult(lastResult_, statement_, ODBCHandleType::Statement);
}

ODBCStatement::ODBCStatement(SQLHDBC connection) {
  CheckODBCResult(SQLAllocHandle(SQL_HANDLE_STMT, connection, &statement_), connection, ODBCHandleType::Connection);
}

ODBCStatement::ODBCStatement(const ODBCStatement& other) : ReferenceCounterPL(other), statement_(other.statement_) {}

ODBCStatement::~ODBCStatement() {
  if (DropReference() && statement_ != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, statement_);
}

void ODBCStatement::CheckResult(SQLRETURN result) { CheckODBCResult(result, statement_, ODBCHandleType::Statement); }

SQLRETURN ODBCStatement::ExecuteDirectAccepting(UTF8Ref sql, SQLRETURN accepted) {
  LogStatement(sql);
  AutoUString<UTF16> text = ConvertUTF8ToUTF16(sql);
  const SQLRETURN result = SQLExecDirectW(statement_, Wide(text), SQL_NTS);
  if (result != accepted) CheckResult(result);
  return result;
}

void ODBCStatement::ExecuteDirect(UTF8Ref sql) { ExecuteDirectAccepting(sql, SQL_NO_DATA); }

bool ODBCStatement::ExecuteDirectHasRows(UTF8Ref sql) { return ExecuteDirectAccepting(sql, SQL_NO_DATA) != SQL_NO_DATA; }

void ODBCStatement::ExecuteDirectAllResults(UTF8Ref sql) {
  ExecuteDirect(sql);
  for (;;) {
    const SQLRETURN result = SQLMoreResults(statement_);
    if (result != SQL_SUCCESS && result != SQL_SUCCESS_WITH_INFO) {
      if (result != SQL_NO_DATA) CheckResult(result);
      return;
    }
    CheckResult(result);
  }
}

void ODBCStatement::Prepare(UTF8Ref sql) {
  LogStatement(sql);
  AutoUString<UTF16> text = ConvertUTF8ToUTF16(sql);
  CheckResult(SQLPrepareW(statement_, Wide(text), SQL_NTS));
}

ODBCDataAtExecution ODBCStatement::ExecuteDirectWithData(UTF8Ref sql) {
  LogStatement(sql);
  AutoUString<UTF16> text = ConvertUTF8ToUTF16(sql);
  SQLRETURN result = SQLExecDirectW(statement_, Wide(text), SQL_NTS);
  SQLPOINTER token = nullptr;
  if (result == SQL_NEED_DATA) {
    result = SQLParamData(statement_, &token);
    if (result != SQL_NEED_DATA) CheckResult(result);
  } else {
    CheckResult(result);
  }
  return ODBCDataAtExecution(statement_, result, token);
}

void ODBCStatement::Execute() {
  const SQLRETURN result = SQLExecute(statement_);
  if (result != SQL_NO_DATA) CheckResult(result);
}

bool ODBCStatement::Fetch() {
  const SQLRETURN result = SQLFetch(statement_);
  if (result == SQL_NO_DATA) return false;
  CheckResult(result);
  return true;
}

void ODBCStatement::CloseCursor() { CheckResult(SQLFreeStmt(statement_, SQL_CLOSE)); }

void ODBCStatement::ResetParameters() { CheckResult(SQLFreeStmt(statement_, SQL_RESET_PARAMS)); }

void ODBCStatement::UnbindColumns() { CheckResult(SQLFreeStmt(statement_, SQL_UNBIND)); }

void ODBCStatement::SetAttribute(SQLINTEGER attribute, std::int32_t value) {
  CheckResult(SQLSetStmtAttrW(statement_, attribute, reinterpret_cast<SQLPOINTER>(static_cast<SQLLEN>(value)),
                              SQL_IS_INTEGER));
}

std::int64_t ODBCStatement::GetRowCount() {
  SQLLEN count = 0;
  CheckResult(SQLRowCount(statement_, &count));
  return count;
}

namespace {

template <class Target>
std::int64_t ReadColumn(ODBCStatement& statement, SQLUSMALLINT column, SQLSMALLINT cType, Target& target) {
  const SQLHSTMT handle = statement.GetHandle();
  return ReadColumnInChunks(
      target,
      [&](void* buffer, SQLLEN bytes, SQLLEN* indicator) {
        return SQLGetData(handle, column, cType, buffer, bytes, indicator);
      },
      [&](SQLRETURN result) { statement.CheckResult(result); });
}

}  // namespace

AutoUString<UTF8> ODBCStatement::GetStringColumn(SQLUSMALLINT column) {
  std::u16string units;
  ReadColumn(*this, column, SQL_C_WCHAR, units);
  return ConvertUTF16ToUTF8(UStringRef<UTF16>(units));
}

AutoUString<Binary8Bit> ODBCStatement::GetBinaryColumn(SQLUSMALLINT column) {
  AutoUString<Binary8Bit> value;
  GetBinaryColumnInto(column, value);
  return value;
}

std::int64_t ODBCStatement::GetBinaryColumnInto(SQLUSMALLINT column, AutoUString<Binary8Bit>& target) {
  std::string bytes;
  ReadColumn(*this, column, SQL_C_BINARY, bytes);
  target.Assign(UStringRef<Binary8Bit>(bytes));
  return target.Empty() ? -1 : static_cast<std::int64_t>(target.Length());
}

std::int64_t ODBCStatement::GetColumnInto(SQLUSMALLINT column, std::string& target) {
  return ReadColumn(*this, column, SQL_C_BINARY, target);
}

std::int64_t ODBCStatement::GetBinaryColumnBuffer(SQLUSMALLINT column, GrowableBuffer& target) {
  std::vector<std::uint8_t> bytes;
  const std::int64_t count = ReadColumn(*this, column, SQL_C_BINARY, bytes);
  target.cursor = target.start;
  if (count > 0) {
    target.Reserve(bytes.size());
    std::memcpy(target.cursor, bytes.data(), bytes.size());
    target.cursor += bytes.size();
  }
  return count;
}

bool ExecuteSQLOnConnectionHandle(SQLHDBC connection, UTF8Ref sql) {
  ODBCStatement statement(connection);
  return statement.ExecuteDirectHasRows(sql);
}
