// One open database connection, used by one thread at a time. Statements are
// allocated on GetODBCConnection and choose their text by GetDatabaseKind,
// which never changes, also across Reconnect. After a failed Reconnect the
// connection is closed until a later Reconnect succeeds.
#pragma once

#include "Shared/Database/DatabaseConnectionParameters.h"
#include "Shared/Database/DatabaseKind.h"
#include "Shared/Database/ODBCConnection.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <sql.h>

#include <cstdint>
#include <memory>
#include <optional>

class DatabaseConnection {
public:
  // Opening raises the exceptions of ODBCException.h chosen from the
  // driver's diagnostics (a login that does not answer in time:
  // DatabaseTimeoutExpiredError).
  static std::unique_ptr<DatabaseConnection> Create(const DatabaseConnectionParameters& parameters);
  explicit DatabaseConnection(const DatabaseConnectionParameters& parameters);
  DatabaseConnection(const DatabaseConnection&) = delete;
  DatabaseConnection& operator=(const DatabaseConnection&) = delete;
  ~DatabaseConnection();

  // Valid until the next Reconnect. Raises DatabaseConnectionError while the
  // connection is closed after a failed Reconnect.
  SQLHDBC GetODBCConnection() const;
  DatabaseKind GetDatabaseKind() const noexcept { return parameters_.Kind(); }
  const DatabaseConnectionParameters& GetParameters() const noexcept { return parameters_; }

  // Disconnects, then opens a new connection with the same parameters.
  void Reconnect();

  // The server's version text; empty when the server gives none.
  AutoUString<UTF8> GetServerVersion();

  static constexpr std::int64_t LoginTimeoutMicroseconds = 15000000;

private:
  DatabaseConnectionParameters parameters_;
  AutoODBCEnvironmentHandle environment_;
  std::optional<ODBCConnection> connection_;
};
