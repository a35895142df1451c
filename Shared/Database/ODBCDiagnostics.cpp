#include "Shared/Database/ODBCDiagnostics.h"

#include "Shared/Database/ODBCException.h"
#include "Shared/Portable/Charsets/UTF16Transcoding.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Numbers/UserLocaleNumbers.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

enum class ErrorClass {
  Generic,
  Connection,
  ReldaDatabaseMissing,
  ReldaDirectoryMissing,
  Timeout,
  Deadlock,
  Restoring,
  InvalidObject,
};

// PostgreSQL's SQLSTATEs, which the driver passes on from the server. They
// come first, so the rules of the other servers override them where both
// match one record.
void ApplyPostgreSQLRules(std::string_view state, ErrorClass& errorClass) {
  if (state.starts_with("08") || state == "57P01" || state == "57P02" || state == "57P03" ||
      state.starts_with("28") || state == "3D000")
    errorClass = ErrorClass::Connection;
  else if (state == "57014")
    errorClass = ErrorClass::Timeout;
  else if (state == "40P01")
    errorClass = ErrorClass::Deadlock;
  else if (state == "42P01")
    errorClass = ErrorClass::InvalidObject;
}

void ApplyRules(const ODBCDiagnosticRecord& record, ErrorClass& errorClass) {
  const std::string_view state = record.sqlState;
  const std::int32_t native = record.nativeError;
  ApplyPostgreSQLRules(state, errorClass);
  if (state == "08001") errorClass = ErrorClass::Connection;
  if (state == "08S01") errorClass = ErrorClass::Connection;
  if (state == "S1T00") errorClass = ErrorClass::Timeout;
  if (state == "37000" && native == 4060) errorClass = ErrorClass::Connection;
  if ((state == "08004" && native == -30061) || (state == "08001" && native == -1013))
    errorClass = ErrorClass::ReldaDatabaseMissing;
  if (state == "58031" && native == -1031) errorClass = ErrorClass::ReldaDirectoryMissing;
  if (state == "01000" && native == 10054) errorClass = ErrorClass::Connection;
  if (state == "40001") errorClass = ErrorClass::Deadlock;
  if (native == 922)
    errorClass = ErrorClass::Restoring;
  else if (native == 208)
    errorClass = ErrorClass::InvalidObject;
  else if (native == -30081)
    errorClass = ErrorClass::Connection;
  if (record.message.View().find("General network error. Check your network documentation.") !=
      std::string_view::npos)
    errorClass = ErrorClass::Connection;
}

[[noreturn]] void Raise(ErrorClass errorClass, UTF8Ref text) {
  const AutoUString<UTF8> message = FormatDatabaseError(text);
  switch (errorClass) {
    case ErrorClass::Connection: throw DatabaseConnectionError(message);
    case ErrorClass::ReldaDatabaseMissing: throw ReldaDatabaseDoesNotExist(message);
    case ErrorClass::ReldaDirectoryMissing: throw ReldaDatabaseDirectoryDoesNotExist(message);
    case ErrorClass::Timeout: throw DatabaseTimeoutExpiredError(message);
    case ErrorClass::Deadlock:
      if (text.Empty()) throw DatabaseDeadlockException();
      throw DatabaseDeadlockException(message);
    case ErrorClass::Restoring: throw DatabaseRestoringError(message);
    case ErrorClass::InvalidObject: throw InvalidObjectError(message);
    case ErrorClass::Generic: throw ODBCException(message);
  }
  throw ODBCException(message);
}

SQLSMALLINT HandleTypeCode(ODBCHandleType type) {
  switch (type) {
    case ODBCHandleType::Environment: return SQL_HANDLE_ENV;
    case ODBCHandleType::Connection: return SQL_HANDLE_DBC;
    case ODBCHandleType::Statement: return SQL_HANDLE_STMT;
    case ODBCHandleType::None: return 0;
  }
  return 0;
}

AutoUString<UTF8> FromWide(const SQLWCHAR* text, std::size_t length) {
  const auto* units = reinterpret_cast<const char16_t*>(text);
  return TranscodeU16ToU8(UStringRef<UTF16>(units, units + length), 0);
}

std::size_t WideLength(const SQLWCHAR* text, std::size_t capacity) {
  std::size_t length = 0;
  while (length < capacity && text[length] != 0) ++length;
  return length;
}

std::vector<ODBCDiagnosticRecord> ReadRecords(void* handle, ODBCHandleType type) {
  std::vector<ODBCDiagnosticRecord> records;
  if (type == ODBCHandleType::None || handle == nullptr) return records;
  for (SQLSMALLINT number = 1;; ++number) {
    // The driver manager's narrow text is not the program's UTF-8 on every
    // driver; the wide form is.
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLWCHAR message[4096] = {};
    SQLSMALLINT messageLength = 0;
    const SQLRETURN result = SQLGetDiagRecW(HandleTypeCode(type), handle, number, state, &native, message,
                                            static_cast<SQLSMALLINT>(std::size(message)), &messageLength);
    if (result == SQL_NO_DATA || !SQL_SUCCEEDED(result)) break;
    ODBCDiagnosticRecord record;
    record.sqlState = FromWide(state, WideLength(state, 5)).ToStdString();
    if (record.sqlState.empty()) break;
    record.nativeError = native;
    record.message = FromWide(message, WideLength(message, std::size(message) - 1));
    records.push_back(std::move(record));
  }
  return records;
}

AutoUString<UTF8> JoinRecords(std::span<const ODBCDiagnosticRecord> records) {
  AutoUString<UTF8> text;
  for (const ODBCDiagnosticRecord& record : records) {
    if (!text.Empty()) text = FormatUString("{msg}{_lf}", text);
    const AutoUString<UTF8> native =
        FormatNumberForUserLocale(UTF8Ref(std::to_string(record.nativeError)), 0);
    text.Append(FormatUString("{message} ({state}: {error})", record.message, UTF8Ref(record.sqlState), native));
  }
  return text;
}

}  // namespace

void ThrowODBCDiagnosticRecords(std::int16_t returnCode, std::span<const ODBCDiagnosticRecord> records) {
  ErrorClass errorClass = ErrorClass::Generic;
  for (const ODBCDiagnosticRecord& record : records) ApplyRules(record, errorClass);
  const AutoUString<UTF8> text = JoinRecords(records);
  if (returnCode == SQL_SUCCESS_WITH_INFO) {
    if (IsLogCategoryEnabled("debug")) LogLine("debug") << "Successful ODBC call returned:\n" << text;
    return;
  }
  if (IsLogCategoryEnabled("debug")) LogLine("debug") << text;
  Raise(errorClass, text);
}

void ThrowODBCDiagnostics(std::int16_t returnCode, void* handle, ODBCHandleType type) {
  const std::vector<ODBCDiagnosticRecord> records = ReadRecords(handle, type);
  ThrowODBCDiagnosticRecords(returnCode, records);
}

void CheckODBCResult(std::int16_t returnCode, void* handle, ODBCHandleType type) {
  switch (returnCode) {
    case SQL_SUCCESS: return;
    case SQL_SUCCESS_WITH_INFO:
      // The records would only be logged.
      if (IsLogCategoryEnabled("debug")) ThrowODBCDiagnostics(returnCode, handle, type);
      return;
    case SQL_ERROR: ThrowODBCDiagnostics(returnCode, handle, type); return;
    case SQL_INVALID_HANDLE: throw ODBCException(FormatDatabaseError("Invalid Handle"));
    case SQL_STILL_EXECUTING: throw ODBCException(FormatDatabaseError("Still Executing"));
    case SQL_NEED_DATA: throw ODBCException(FormatDatabaseError("Need Data"));
    case SQL_NO_DATA: throw ODBCException(FormatDatabaseError("No Data"));
    default: throw ODBCException(FormatDatabaseError("Unknown ODBC Error"));
  }
}
