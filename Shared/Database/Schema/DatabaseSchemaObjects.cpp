#include "Shared/Database/Schema/DatabaseSchemaObjects.h"

#include "Shared/Database/Schema/FetchProcedures.h"
#include "Shared/Database/Schema/NotifierTriggers.h"
#include "Shared/Database/Schema/PostgreSQLRoutines.h"
#include "Shared/Database/Schema/RelayStatusWriter.h"
#include "Shared/Database/Schema/RoleWriters.h"
#include "Shared/Database/Schema/SchemaTableScripts.h"
#include "Shared/Database/Schema/SchemaTables.h"
#include "Shared/Database/Schema/Writers.h"

#include <deque>
#include <string>
#include <vector>

namespace {

// The rows point into scripts that this holds for the program's lifetime; a
// deque never moves what it holds.
struct SchemaRows {
  std::deque<std::string> scripts;
  std::vector<DatabaseSchemaObject> rows;

  void Add(DatabaseKind kind, SchemaObjectType type, std::string_view name, std::string script) {
    scripts.push_back(std::move(script));
    rows.push_back({kind, type, name, scripts.back()});
  }
};

SchemaRows BuildTwoKindRows() {
  SchemaRows rows;
  for (const SchemaTable& table : SchemaTables()) {
    if (table.kinds & OnSQLServer)
      rows.Add(DatabaseKind::SQLServer, SchemaObjectType::Table, table.name, SQLServerTableScript(table));
    if (table.kinds & OnRelda)
      rows.Add(DatabaseKind::Relda, SchemaObjectType::Table, table.name, ReldaTableScript(table));
  }
  return rows;
}

SchemaRows BuildPostgreSQLRows() {
  SchemaRows rows;
  for (const DatabaseSchemaObject& routine : PostgreSQLRoutinesBeforeTables()) rows.rows.push_back(routine);
  for (const SchemaTable& table : SchemaTables())
    if (table.kinds & OnPostgreSQL)
      rows.Add(DatabaseKind::PostgreSQL, SchemaObjectType::Table, table.name, PostgreSQLTableScript(table));
  for (const DatabaseSchemaObject& routine : PostgreSQLRoutinesAfterTables()) rows.rows.push_back(routine);
  for (const DatabaseSchemaObject& routine : PostgreSQLFetchProcedures()) rows.rows.push_back(routine);
  for (const DatabaseSchemaObject& routine : PostgreSQLWriters()) rows.rows.push_back(routine);
  for (const DatabaseSchemaObject& routine : PostgreSQLRelayStatusWriter()) rows.rows.push_back(routine);
  for (const DatabaseSchemaObject& routine : PostgreSQLRoleWriters()) rows.rows.push_back(routine);
  for (const DatabaseSchemaObject& trigger : PostgreSQLNotifierTriggers()) rows.rows.push_back(trigger);
  return rows;
}

}  // namespace

std::span<const DatabaseSchemaObject> DatabaseSchemaObjects() {
  static const SchemaRows rows = BuildTwoKindRows();
  return rows.rows;
}

std::span<const DatabaseSchemaObject> PostgreSQLSchemaObjects() {
  static const SchemaRows rows = BuildPostgreSQLRows();
  return rows.rows;
}

std::span<const DatabaseSchemaObject> SchemaObjectsForKind(DatabaseKind kind) {
  switch (kind) {
    case DatabaseKind::SQLServer:
    case DatabaseKind::Relda:
      return DatabaseSchemaObjects();
    case DatabaseKind::PostgreSQL:
      return PostgreSQLSchemaObjects();
  }
  return {};
}
