// The failures of database work. Callers catch these classes by name: a
// DatabaseConnectionError means the connection is gone (the pool must
// reconnect); the others say something about the statement. Every message
// begins "Database Error: " (FormatDatabaseError).
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>

// "Database Error: " followed by the text.
AutoUString<UTF8> FormatDatabaseError(UTF8Ref text);

class ODBCException : public ExceptionPL {
public:
  // The message is used as given: build it with FormatDatabaseError.
  explicit ODBCException(UTF8Ref message, std::int16_t returnCode = 0, std::int32_t nativeError = 0);
  ODBCException(const ODBCException&) = default;

  std::int16_t ReturnCode() const noexcept { return returnCode_; }
  std::int32_t NativeError() const noexcept { return nativeError_; }

private:
  std::int16_t returnCode_;
  std::int32_t nativeError_;
};

// The connection is lost, cannot be opened, or its database cannot be opened.
class DatabaseConnectionError : public ODBCException, public NonDumpableException {
public:
  using ODBCException::ODBCException;
};

// The database is still being brought online.
class DatabaseRestoringError : public DatabaseConnectionError {
public:
  using DatabaseConnectionError::DatabaseConnectionError;
};

// A login or a statement ran out of time.
class DatabaseTimeoutExpiredError : public ODBCException, public NonDumpableException {
public:
  using ODBCException::ODBCException;
};

// Relda: no database of that name or alias exists.
class ReldaDatabaseDoesNotExist : public ODBCException, public NonDumpableException {
public:
  using ODBCException::ODBCException;
};

// Relda: the database directory cannot be found.
class ReldaDatabaseDirectoryDoesNotExist : public ODBCException, public NonDumpableException {
public:
  using ODBCException::ODBCException;
};

// The statement was chosen as a deadlock victim. Without arguments the
// message says so in general terms.
class DatabaseDeadlockException : public ODBCException {
public:
  using ODBCException::ODBCException;
  DatabaseDeadlockException();
};

// A table or view that the statement names does not exist.
class InvalidObjectError : public ODBCException {
public:
  using ODBCException::ODBCException;
};

// A query that must return a row returned none.
class NothingReturnedFromQuery : public ODBCException {
public:
  NothingReturnedFromQuery();
};
