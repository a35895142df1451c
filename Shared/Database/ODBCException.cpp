#include "Shared/Database/ODBCException.h"

AutoUString<UTF8> FormatDatabaseError(UTF8Ref text) {
  AutoUString<UTF8> message(UTF8Ref("Database Error: "));
  message.Append(text);
  return message;
}

ODBCException::ODBCException(UTF8Ref message, std::int16_t returnCode, std::int32_t nativeError)
    : ExceptionPL(message), returnCode_(returnCode), nativeError_(nativeError) {}

DatabaseDeadlockException::DatabaseDeadlockException()
    : ODBCException(FormatDatabaseError("A database transaction encountered a deadlock and has been terminated.")) {}

NothingReturnedFromQuery::NothingReturnedFromQuery()
    : ODBCException(FormatDatabaseError("A database query unexpectedly failed to return any results.")) {}
