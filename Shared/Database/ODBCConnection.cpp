#include "Shared/Database/ODBCConnection.h"

#include "Shared/Database/ODBCDiagnostics.h"
#include "Shared/Portable/Charsets/UTF16Transcoding.h"

#include <sqlext.h>
#include <sqlucode.h>

#include <cstring>

AutoODBCEnvironmentHandle::AutoODBCEnvironmentHandle(std::uintptr_t odbcVersion) {
  SQLHENV handle = SQL_NULL_HENV;
  CheckODBCResult(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &handle), nullptr, ODBCHandleType::None);
  handle_ = std::shared_ptr<void>(handle, [](SQLHENV h) { SQLFreeHandle(SQL_HANDLE_ENV, h); });
  CheckODBCResult(SQLSetEnvAttr(handle, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(odbcVersion), 0),
                  handle, ODBCHandleType::Environment);
}

AutoODBCDatabaseHandle::AutoODBCDatabaseHandle(const AutoODBCEnvironmentHandle& environment)
    : environment_(environment) {
  SQLHDBC handle = SQL_NULL_HDBC;
  CheckODBCResult(SQLAllocHandle(SQL_HANDLE_DBC, environment.Get(), &handle), environment.Get(),
                  ODBCHandleType::Environment);
  handle_ = std::shared_ptr<void>(handle, [](SQLHDBC h) { SQLFreeHandle(SQL_HANDLE_DBC, h); });
}

// A connected handle: disconnects before the handle's own owner frees it.
struct ODBCConnection::Connected {
  explicit Connected(AutoODBCDatabaseHandle h) : handle(std::move(h)) {}
  Connected(const Connected&) = delete;
  Connected& operator=(const Connected&) = delete;
  ~Connected() {
    if (connected) SQLDisconnect(handle.Get());
  }
  SQLHDBC Get() const noexcept { return handle.Get(); }

  AutoODBCDatabaseHandle handle;
  bool connected = false;
};

ODBCConnection::ODBCConnection(const AutoODBCEnvironmentHandle& environment, UTF8Ref connectionString,
                               std::int64_t loginTimeoutMicroseconds)
    : connected_(std::make_shared<Connected>(AutoODBCDatabaseHandle(environment))) {
  const SQLHDBC handle = connected_->Get();
  const auto seconds = static_cast<SQLUINTEGER>(loginTimeoutMicroseconds / 1000000);
  CheckODBCResult(SQLSetConnectAttr(handle, SQL_ATTR_LOGIN_TIMEOUT,
                                    reinterpret_cast<SQLPOINTER>(static_cast<std::uintptr_t>(seconds)),
                                    SQL_IS_UINTEGER),
                  handle, ODBCHandleType::Connection);
  AutoUString<UTF16> text = ConvertUTF8ToUTF16(connectionString);
  text.Append(u'\0');
  SQLWCHAR completed[4096];
  SQLSMALLINT completedLength = 0;
  const SQLRETURN result =
      SQLDriverConnectW(handle, nullptr, reinterpret_cast<SQLWCHAR*>(text.Begin()), SQL_NTS, completed,
                        static_cast<SQLSMALLINT>(std::size(completed)), &completedLength, SQL_DRIVER_NOPROMPT);
  // Both strings hold the password.
  explicit_bzero(text.Begin(), text.Length() * sizeof(char16_t));
  explicit_bzero(completed, sizeof completed);
  CheckODBCResult(result, handle, ODBCHandleType::Connection);
  connected_->connected = true;
}

SQLHDBC ODBCConnection::GetHandle() const noexcept { return connected_->Get(); }
