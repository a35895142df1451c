// Turns the return code of every ODBC call into a return or one exception of
// ODBCException.h. On an error the driver's diagnostic records are read,
// joined one a line, and the exception class chosen from their SQLSTATEs,
// native error numbers and texts: the last record that matches a rule wins.
// Callers for which "no data" (100) or "need data" (99) is a normal outcome
// test for it themselves: passed here, those codes raise.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <span>
#include <string>

// The ODBC handle type codes, as CheckODBCResult takes them: 0 (with a null
// handle) while an environment is being allocated, when there is nothing to
// read diagnostics from.
enum class ODBCHandleType : std::int16_t {
  None = 0,
  Environment = 1,
  Connection = 2,
  Statement = 3,
};

// One diagnostic record as the driver left it, its text in UTF-8.
struct ODBCDiagnosticRecord {
  std::string sqlState;
  std::int32_t nativeError = 0;
  AutoUString<UTF8> message;
};

// Returns for success (0) and for success with information (1, after logging
// the records in the "debug" category); raises for every other code.
void CheckODBCResult(std::int16_t returnCode, void* handle, ODBCHandleType type);

// Reads every diagnostic record of the handle; then as
// ThrowODBCDiagnosticRecords.
void ThrowODBCDiagnostics(std::int16_t returnCode, void* handle, ODBCHandleType type);

// Return code 1 logs the records and returns; any other code raises the class
// the records choose, with the message "Database Error: " and the records,
// each as "{message} ({state}: {native error})", one a line.
void ThrowODBCDiagnosticRecords(std::int16_t returnCode, std::span<const ODBCDiagnosticRecord> records);
