// Where the server programs find their database: the data source name, login
// and stored password under one registry key. A password still stored in the
// clear is replaced there by its protected form the first time it is read.
#pragma once

#include "Shared/Database/DatabaseConnectionParameters.h"

inline constexpr char DatabaseSettingsKeyPath[] = "Software\\Wow6432Node\\Orvane\\Hestral Server\\Database";
inline constexpr char DefaultDatabaseDataSourceName[] = "ORV_ovhestral";

// DSN-form parameters with empty port and instance; the kind comes from the
// data source's driver. Values that are absent, empty or not REG_SZ give the
// defaults (the data source above, no user, no password); only writing back
// the protected password can raise (Windows::Error).
DatabaseConnectionParameters ReadDatabaseConnectionParameters();
