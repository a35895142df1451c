// The operator, role and directory tables.
#include "Shared/Database/Schema/SchemaTables.h"

std::vector<SchemaTable> OperatorTables() { return {}; }
