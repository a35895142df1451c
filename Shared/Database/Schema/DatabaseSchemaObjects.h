// The schema table: one row per object of the server database, holding the
// complete script that creates it in one database kind. Applying the rows in
// order creates every object after those it uses (ApplySchemaObjects.h).
// DatabaseSchemaObjects() holds the SQL Server and Relda rows, each object's
// SQL Server row right before its Relda row; PostgreSQLSchemaObjects() holds
// the PostgreSQL rows. The rows are built once, on first use, and never change.
//
// Views, functions, procedures and triggers are written for PostgreSQL only;
// the SQL Server and Relda rows are the tables.
#pragma once

#include "Shared/Database/DatabaseKind.h"

#include <cstdint>
#include <span>
#include <string_view>

enum class SchemaObjectType : std::int32_t {
  Table = 0,
  View = 1,
  Function = 2,
  Procedure = 3,
  Trigger = 4,
};

struct DatabaseSchemaObject {
  DatabaseKind databaseKind;
  SchemaObjectType objectType;
  std::string_view name;    // without a schema prefix
  std::string_view script;  // holds CreateOrAlterPlaceholder once
};

std::span<const DatabaseSchemaObject> DatabaseSchemaObjects();
std::span<const DatabaseSchemaObject> PostgreSQLSchemaObjects();
// The rows of a kind's array: DatabaseSchemaObjects() for SQL Server and
// Relda, PostgreSQLSchemaObjects() for PostgreSQL.
std::span<const DatabaseSchemaObject> SchemaObjectsForKind(DatabaseKind kind);
