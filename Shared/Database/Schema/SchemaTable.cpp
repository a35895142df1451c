#include "Shared/Database/Schema/SchemaTable.h"

bool SchemaTable::HasRowVersion() const noexcept {
  for (const SchemaColumn& column : columns)
    if (column.type.kind == SchemaColumnKind::RowVersion) return true;
  return false;
}

const SchemaColumn* SchemaTable::FindColumn(std::string_view column) const noexcept {
  for (const SchemaColumn& candidate : columns)
    if (candidate.name == column) return &candidate;
  return nullptr;
}
