#include "Shared/Database/Schema/SchemaTables.h"

namespace {

std::vector<SchemaTable> JoinGroups() {
  std::vector<SchemaTable> tables;
  for (auto* group : {&ActionTables, &ComputerTables, &SiteTables, &CustomContentTables, &ExternalContentTables,
                      &OperatorTables, &ServerTables}) {
    std::vector<SchemaTable> part = group();
    for (SchemaTable& table : part) tables.push_back(std::move(table));
  }
  return tables;
}

}  // namespace

const std::vector<SchemaTable>& SchemaTables() {
  static const std::vector<SchemaTable> tables = JoinGroups();
  return tables;
}
