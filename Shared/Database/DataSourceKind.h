// Finds which kind of database server an ODBC data source leads to, from the
// description of its driver as the driver manager lists it. A source that is
// not listed, or a listing that fails, counts as SQL Server.
#pragma once

#include "Shared/Database/DatabaseKind.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/UStringRef.h"

// The driver manager could not give an ODBC environment handle.
class ODBCEnvironmentAllocationFailed : public DebuggableException {};

// Relda when the driver description of the source with exactly this name
// contains "Relda", PostgreSQL when it contains "PostgreSQL", else SQL Server.
DatabaseKind GetDataSourceDatabaseKind(UTF8Ref dataSourceName);
