// Asks the driver manager about its data sources and drivers. The kind of a
// data source comes from the description of its driver: a source that is not
// listed, or a listing that fails, counts as SQL Server.
#pragma once

#include "Shared/Database/DatabaseKind.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/UStringRef.h"

// The driver manager could not give an ODBC environment handle.
class ODBCEnvironmentAllocationFailed : public DebuggableException {};

// Relda when the driver description of the source with exactly this name
// contains "Relda", PostgreSQL when it contains "PostgreSQL", else SQL Server.
DatabaseKind GetDataSourceDatabaseKind(UTF8Ref dataSourceName);

// Whether the source with exactly this name leads to a Relda driver.
bool IsReldaDataSource(UTF8Ref dataSourceName);

// Whether the driver manager knows a driver of exactly this name with its
// library ("Driver=") set.
bool IsODBCDriverInstalled(UTF8Ref driverName);
