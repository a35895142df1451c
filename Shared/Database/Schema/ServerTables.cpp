// The replication, server, file and web-interface tables.
#include "Shared/Database/Schema/SchemaTables.h"

std::vector<SchemaTable> ServerTables() { return {}; }
