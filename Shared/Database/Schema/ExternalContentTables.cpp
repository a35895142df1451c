// The external content tables.
#include "Shared/Database/Schema/SchemaTables.h"

std::vector<SchemaTable> ExternalContentTables() { return {}; }
