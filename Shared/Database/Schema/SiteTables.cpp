// The site, content object and version tables.
#include "Shared/Database/Schema/SchemaTables.h"

std::vector<SchemaTable> SiteTables() { return {}; }
