// Site locks: a database lock named after a site, held by the connection's
// open transaction until it commits or rolls back. Writers of one site
// serialise on it across threads, connections and programs. A lock taken
// with autocommit on ends at once, so take it inside a DatabaseTransaction.
#pragma once

#include "Shared/Database/DatabaseTransaction.h"
#include "Shared/Portable/Text/AutoUString.h"

class DatabaseConnection;

// The mode words: "Exclusive" on every kind; for a shared lock "Shared" on
// SQL Server, "share" on the others.
inline constexpr char SiteLockExclusiveMode[] = "Exclusive";
inline constexpr char SiteLockSharedModeSQLServer[] = "Shared";
inline constexpr char SiteLockSharedModeOther[] = "share";

// SQL Server: sp_getapplock on "SiteLock_" + name, which keeps its letter
// case. Relda: a table lock, only for "ActionSite" and "USERINFO" (any case);
// other names lock nothing. PostgreSQL: a transaction advisory lock whose key
// is the bound resource name's hash. A lock that is not granted raises an
// ODBCException (a deadlock: DatabaseDeadlockException); the transaction
// stays open.
void AcquireSiteLock(DatabaseConnection& connection, UTF8Ref siteName, UTF8Ref mode);

// Begin (or join) a transaction and take the site's lock in it; the lock
// ends with the returned transaction. A failed lock rolls the transaction
// back as it leaves.
DatabaseTransaction LockSiteExclusive(DatabaseConnection& connection, UTF8Ref siteName);
DatabaseTransaction LockSiteShared(DatabaseConnection& connection, UTF8Ref siteName);
