// Brings a database up to the schema table: creates every object of the
// connection's kind that is missing, re-creates the views, functions,
// procedures and triggers that exist, and never changes an existing table.
// Applying twice leaves the same set of objects. A script that the database
// rejects raises the connection's ODBCException; rows already applied stay.
#pragma once

#include "Shared/Database/Schema/DatabaseSchemaObjects.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class DatabaseConnection;

// Told after each row of the walked array: rows done and rows in all.
using SchemaProgress = std::function<void(std::size_t done, std::size_t total)>;

// `onlyNames`, when not empty, restricts the walk to the objects of those
// names (compared without case).
void ApplySchemaObjects(DatabaseConnection& connection, const SchemaProgress& progress = {},
                        const std::vector<std::string>& onlyNames = {});

// What the walk does before its first row: the schemas "webui" (and, on
// PostgreSQL, "dbo"), PostgreSQL's change-stamp sequence dbo.orderseq, and
// a session search path of dbo, webui, public on PostgreSQL.
void PrepareSchemaWalk(DatabaseConnection& connection);

// The word that fills the placeholder of an object that already exists.
std::string_view ReplacingWord(DatabaseKind kind);
// The script with its placeholder filled.
std::string FillPlaceholder(std::string_view script, std::string_view word);

// The lower-cased names of the schema's existing tables and views, routines
// and triggers, from the kind's catalogue.
struct ExistingSchemaNames {
  std::vector<std::string> tablesAndViews;
  std::vector<std::string> routines;
  std::vector<std::string> triggers;
};
ExistingSchemaNames ReadExistingSchemaNames(DatabaseConnection& connection);

// The catalogue queries, one text per kind.
struct SchemaCatalogueQuery {
  std::string_view sqlServer;
  std::string_view relda;
  std::string_view postgreSQL;

  std::string_view For(DatabaseKind kind) const noexcept;
};
extern const SchemaCatalogueQuery ExistingTablesQuery;
extern const SchemaCatalogueQuery ExistingRoutinesQuery;
extern const SchemaCatalogueQuery ExistingTriggersQuery;
