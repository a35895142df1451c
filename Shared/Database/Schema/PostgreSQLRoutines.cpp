#include "Shared/Database/Schema/PostgreSQLRoutines.h"

namespace {

// Every table with a change stamp calls this before each insert and update:
// Sequence takes the next value of the one database-wide sequence.
constexpr DatabaseSchemaObject beforeTables[] = {
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fn_StampSequence",
     "{createOrAlter} FUNCTION dbo.fn_StampSequence() RETURNS trigger LANGUAGE plpgsql AS $$\n"
     "BEGIN\n"
     "\tNEW.Sequence := nextval('dbo.orderseq');\n"
     "\tRETURN NEW;\n"
     "END\n"
     "$$"},
};

}  // namespace

std::span<const DatabaseSchemaObject> PostgreSQLRoutinesBeforeTables() { return beforeTables; }

std::span<const DatabaseSchemaObject> PostgreSQLRoutinesAfterTables() { return {}; }
