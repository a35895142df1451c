// The custom content tables.
#include "Shared/Database/Schema/SchemaTables.h"

std::vector<SchemaTable> CustomContentTables() { return {}; }
