// The schema's description of one table, for tests that render or inspect a
// table by its name; a name the schema lacks fails the test with an exception.
#pragma once

#include "Shared/Database/Schema/SchemaTables.h"

#include <stdexcept>
#include <string>
#include <string_view>

inline const SchemaTable& TableNamed(std::string_view name) {
  for (const SchemaTable& table : SchemaTables())
    if (table.name == name) return table;
  throw std::runtime_error("no table " + std::string(name));
}
