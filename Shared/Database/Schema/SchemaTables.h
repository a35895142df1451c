// Every table of the server database, in the order their scripts run: a table
// stands after every table it references. Each group's function lives in the
// file of its name and returns the group's tables in order; SchemaTables()
// joins the groups. The list is built once, on first use, and never changes.
#pragma once

#include "Shared/Database/Schema/SchemaTable.h"

#include <vector>

const std::vector<SchemaTable>& SchemaTables();

// The groups, in the order SchemaTables() joins them.
std::vector<SchemaTable> ActionTables();           // ActionTables.cpp
std::vector<SchemaTable> ComputerTables();         // ComputerTables.cpp
std::vector<SchemaTable> SiteTables();             // SiteTables.cpp
std::vector<SchemaTable> CustomContentTables();    // CustomContentTables.cpp
std::vector<SchemaTable> ExternalContentTables();  // ExternalContentTables.cpp
std::vector<SchemaTable> OperatorTables();         // OperatorTables.cpp
std::vector<SchemaTable> ServerTables();           // ServerTables.cpp
