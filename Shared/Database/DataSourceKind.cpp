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

// An ODBC 3 environment of its own; empty when the version cannot be set.
EnvironmentHandle AllocateEnvironment() {
  SQLHENV handle = SQL_NULL_HENV;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &handle)) || handle == SQL_NULL_HENV)
    throw ODBCEnvironmentAllocationFailed();
  EnvironmentHandle environment(handle);
  if (!SQL_SUCCEEDED(SQLSetEnvAttr(environment.get(), SQL_ATTR_ODBC_VERSION,
                                   reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)))
    return nullptr;
  return environment;
}

DatabaseKind KindOfDriver(std::string_view description) noexcept {
  if (description.find("Relda") != std::string_view::npos) return DatabaseKind::Relda;
  if (description.find("PostgreSQL") != std::string_view::npos) return DatabaseKind::PostgreSQL;
  return DatabaseKind::SQLServer;
}

}  // namespace

DatabaseKind GetDataSourceDatabaseKind(UTF8Ref dataSourceName) {
  EnvironmentHandle environment = AllocateEnvironment();
  if (!environment) return DatabaseKind::SQLServer;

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

bool IsReldaDataSource(UTF8Ref dataSourceName) {
  return GetDataSourceDatabaseKind(dataSourceName) == DatabaseKind::Relda;
}

bool IsODBCDriverInstalled(UTF8Ref driverName) {
  EnvironmentHandle environment = AllocateEnvironment();
  if (!environment) return false;
  SQLCHAR name[256];
  SQLCHAR attributes[4096];
  for (SQLUSMALLINT direction = SQL_FETCH_FIRST;; direction = SQL_FETCH_NEXT) {
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT attributesLength = 0;
    const SQLRETURN result = SQLDrivers(environment.get(), direction, name, sizeof name, &nameLength, attributes,
                                        sizeof attributes, &attributesLength);
    if (!SQL_SUCCEEDED(result)) return false;
    if (nameLength < 0 || static_cast<std::size_t>(nameLength) >= sizeof name) continue;
    if (std::string_view(reinterpret_cast<const char*>(name), static_cast<std::size_t>(nameLength)) !=
        driverName.View())
      continue;
    // The attributes are "key=value" texts, each ended by a zero byte.
    const std::size_t kept = attributesLength < 0 ? 0 : std::min<std::size_t>(attributesLength, sizeof attributes - 1);
    const char* cursor = reinterpret_cast<const char*>(attributes);
    const char* const end = cursor + kept;
    while (cursor < end && *cursor != '\0') {
      const std::string_view attribute(cursor);
      if (attribute.starts_with("Driver=") && attribute.size() > 7) return true;
      cursor += attribute.size() + 1;
    }
    return false;
  }
}
