// Owners of the ODBC environment and connection handles. Each is shared by
// reference count and freed when its last owner goes; an ODBCConnection
// connects when made and disconnects when its last copy goes, before its
// connection handle is freed.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <sql.h>

#include <cstdint>
#include <memory>

class AutoODBCEnvironmentHandle {
public:
  // Declares the ODBC version (SQL_OV_ODBC2 or SQL_OV_ODBC3), which decides
  // the SQLSTATEs that the driver manager reports.
  explicit AutoODBCEnvironmentHandle(std::uintptr_t odbcVersion);
  SQLHENV Get() const noexcept { return handle_.get(); }

private:
  std::shared_ptr<void> handle_;
};

class AutoODBCDatabaseHandle {
public:
  explicit AutoODBCDatabaseHandle(const AutoODBCEnvironmentHandle& environment);
  SQLHDBC Get() const noexcept { return handle_.get(); }

private:
  // Kept so that the environment outlives its connection handles.
  AutoODBCEnvironmentHandle environment_;
  std::shared_ptr<void> handle_;
};

class ODBCConnection {
public:
  // The connection string is never logged: it holds the password.
  ODBCConnection(const AutoODBCEnvironmentHandle& environment, UTF8Ref connectionString,
                 std::int64_t loginTimeoutMicroseconds);
  SQLHDBC GetHandle() const noexcept;

private:
  struct Connected;
  std::shared_ptr<Connected> connected_;
};
