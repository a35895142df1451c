// Frees the primary-key name of a table about to be created. A database
// whose tables were renamed or restored may have another table holding
// "pk_" and the new table's name; that key is renamed after its own table
// ("pk_" and the owner's name, with "_RenamedForSchemaNext" when that is taken
// too), so that the new table's script can use the name.
#pragma once

#include <string_view>

class DatabaseConnection;

// Does nothing when no object of schema dbo has the name.
void FreePrimaryKeyName(DatabaseConnection& connection, std::string_view tableName);
