#include "Shared/Database/SiteLock.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCParameters.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/Ascii/CaseFolding.h"

#include <string>
#include <string_view>

namespace {

constexpr char SiteLockResourcePrefix[] = "SiteLock_";

// Makes the next statement of the connection open the database's
// transaction before the lock call, as the lock needs one to belong to.
constexpr char SQLServerSiteLockPreamble[] = "select top 0 * from EXTERNAL_OBJECT_DEFS";
constexpr char SQLServerSiteLockCall[] = "{? = CALL sp_getapplock( ?, ? )}";

// Two-key advisory locks live apart from the one-key locks that the change
// stamps take; the first key marks a site lock.
constexpr char PostgreSQLExclusiveSiteLock[] = "select pg_advisory_xact_lock(1, hashtext(?))";
constexpr char PostgreSQLSharedSiteLock[] = "select pg_advisory_xact_lock_shared(1, hashtext(?))";

[[noreturn]] void RaiseSiteLockFailure(SQLINTEGER result) {
  switch (result) {
    case -1: throw ODBCException(FormatDatabaseError(UTF8Ref("A site lock request timed out.")));
    case -2: throw ODBCException(FormatDatabaseError(UTF8Ref("A site lock request was canceled.")));
    case -3:
      throw DatabaseDeadlockException(FormatDatabaseError(
          UTF8Ref("A database transaction encountered a deadlock and has been terminated.")));
    default:
      throw ODBCException(
          FormatDatabaseError(UTF8Ref("An unknown error occurred while attempting to obtain a site lock.")));
  }
}

std::string ResourceName(UTF8Ref siteName) { return SiteLockResourcePrefix + siteName.ToStdString(); }

void AcquireSQLServerSiteLock(DatabaseConnection& connection, UTF8Ref siteName, UTF8Ref mode) {
  {
    ODBCStatement preamble(connection.GetODBCConnection());
    preamble.ExecuteDirect(UTF8Ref(SQLServerSiteLockPreamble));
    preamble.CloseCursor();
  }
  ODBCStatement statement(connection.GetODBCConnection());
  // Stays "unknown error" unless the driver hands the return value back.
  SQLINTEGER result = -999;
  SQLLEN resultIndicator = 0;
  statement.CheckResult(SQLBindParameter(statement.GetHandle(), 1, SQL_PARAM_OUTPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                                         &result, 0, &resultIndicator));
  SQLBindCharParameter<255> resource;
  resource.Bind(statement, 2, UTF8Ref(ResourceName(siteName)), false);
  SQLBindCharParameter<32> modeText;
  modeText.Bind(statement, 3, mode, false);
  statement.ExecuteDirect(UTF8Ref(SQLServerSiteLockCall));
  if (result != 0 && result != 1) RaiseSiteLockFailure(result);
}

void AcquireReldaSiteLock(DatabaseConnection& connection, UTF8Ref siteName, UTF8Ref mode) {
  // Only these two sites have lock tables; the name pasted below is one of
  // them, never anything else.
  if (CompareIgnoringCase(siteName, UTF8Ref("ACTIONSITE")) != 0 &&
      CompareIgnoringCase(siteName, UTF8Ref("USERINFO")) != 0)
    return;
  const std::string sql =
      "lock table sitelock_" + siteName.ToStdString() + " in " + mode.ToStdString() + " mode";
  ODBCStatement(connection.GetODBCConnection()).ExecuteDirect(UTF8Ref(sql));
}

void AcquirePostgreSQLSiteLock(DatabaseConnection& connection, UTF8Ref siteName, UTF8Ref mode) {
  std::string_view sql;
  if (CompareIgnoringCase(mode, UTF8Ref(SiteLockExclusiveMode)) == 0)
    sql = PostgreSQLExclusiveSiteLock;
  else if (CompareIgnoringCase(mode, UTF8Ref(SiteLockSharedModeSQLServer)) == 0 ||
           CompareIgnoringCase(mode, UTF8Ref(SiteLockSharedModeOther)) == 0)
    sql = PostgreSQLSharedSiteLock;
  else
    RaiseSiteLockFailure(-999);
  ODBCStatement statement(connection.GetODBCConnection());
  SQLBindCharParameter<255> resource;
  resource.Bind(statement, 1, UTF8Ref(ResourceName(siteName)), false);
  statement.ExecuteDirect(UTF8Ref(sql));
}

DatabaseTransaction LockSite(DatabaseConnection& connection, UTF8Ref siteName, UTF8Ref mode) {
  DatabaseTransaction transaction(connection);
  AcquireSiteLock(connection, siteName, mode);
  return transaction;
}

}  // namespace

void AcquireSiteLock(DatabaseConnection& connection, UTF8Ref siteName, UTF8Ref mode) {
  switch (connection.GetDatabaseKind()) {
    case DatabaseKind::SQLServer: AcquireSQLServerSiteLock(connection, siteName, mode); return;
    case DatabaseKind::Relda: AcquireReldaSiteLock(connection, siteName, mode); return;
    case DatabaseKind::PostgreSQL: AcquirePostgreSQLSiteLock(connection, siteName, mode); return;
  }
}

DatabaseTransaction LockSiteExclusive(DatabaseConnection& connection, UTF8Ref siteName) {
  return LockSite(connection, siteName, UTF8Ref(SiteLockExclusiveMode));
}

DatabaseTransaction LockSiteShared(DatabaseConnection& connection, UTF8Ref siteName) {
  const bool sqlServer = connection.GetDatabaseKind() == DatabaseKind::SQLServer;
  return LockSite(connection, siteName,
                  sqlServer ? UTF8Ref(SiteLockSharedModeSQLServer) : UTF8Ref(SiteLockSharedModeOther));
}
