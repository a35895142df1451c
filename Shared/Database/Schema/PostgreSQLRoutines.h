// The PostgreSQL rows of the schema table that are not tables: the functions,
// views, procedures and triggers, written for PostgreSQL alone. Those before
// the tables are what the table scripts call; the rest come after them, in the
// order they depend on each other. Add a routine as a row of the array that
// PostgreSQLRoutines.cpp keeps for its place; the routines after the tables
// come in groups, one file each, joined in order there: the helper functions,
// the version vectors and identifiers, the views.
#pragma once

#include "Shared/Database/Schema/DatabaseSchemaObjects.h"

#include <span>

std::span<const DatabaseSchemaObject> PostgreSQLRoutinesBeforeTables();
std::span<const DatabaseSchemaObject> PostgreSQLRoutinesAfterTables();
