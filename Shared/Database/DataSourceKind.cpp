#include "Shared/Database/DataSourceKind.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <type_traits>

namespace {

struct EnvironmentHandleDeleter {
  void operator()(SQLHENV handle) const noexcept { SQLFreeHandle(SQL_HANDLE_ENV, handle); }
};
using EnvironmentHandle = std::unique_ptr<std::remove_pointer_t<SQLHENV>, EnvironmentHandleDeleter>;

EnvironmentHandle AllocateEnvironment() {
  SQLHENV handle = SQL_NULL_HENV;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &handle)) || handle == SQL_NULL_HENV)
    throw ODBCEnvironmentAllocationFailed();
  return EnvironmentHandle(handle);
}

DatabaseKind KindOfDriver(std::string_view description) noexcept {
  if (description.find("Relda") != std::string_view::npos) return DatabaseKind::Relda;
  if (description.find("PostgreSQL") != std::string_view::npos) return DatabaseKind::PostgreSQL;
  return DatabaseKind::SQLServer;
}

}  // namespace

DatabaseKind GetDataSourceDatabaseKind(UTF8Ref dataSourceName) {
  EnvironmentHandle environment = AllocateEnvironment();
  if (!SQL_SUCCEEDED(SQLSetEnvAttr(environment.get(), SQL_ATTR_ODBC_VERSION,
                                   reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)))
    return DatabaseKind::SQLServer;

  // Large enough that real names and descriptions are never cut; a cut name
  // cannot be the one asked for, and a cut description is searched as it is.
  SQLCHAR name[256];
  SQLCHAR description[256];
  for (SQLUSMALLINT direction = SQL_FETCH_FIRST;; direction = SQL_FETCH_NEXT) {
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT descriptionLength = 0;
    const SQLRETURN result = SQLDataSources(environment.get(), direction, name, sizeof name, &nameLength,
                                            description, sizeof description, &descriptionLength);
    if (!SQL_SUCCEEDED(result)) return DatabaseKind::SQLServer;
    if (nameLength < 0 || static_cast<std::size_t>(nameLength) >= sizeof name) continue;
    const std::string_view listedName(reinterpret_cast<const char*>(name), static_cast<std::size_t>(nameLength));
    if (listedName != dataSourceName.View()) continue;
    const std::size_t kept = descriptionLength < 0 ? 0 : std::min<std::size_t>(descriptionLength, sizeof description - 1);
    return KindOfDriver(std::string_view(reinterpret_cast<const char*>(description), kept));
  }
}
