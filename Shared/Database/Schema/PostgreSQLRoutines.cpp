#include "Shared/Database/Schema/PostgreSQLRoutines.h"

#include "Shared/Database/Schema/HelperFunctions.h"
#include "Shared/Database/Schema/VersionVectorRoutines.h"
#include "Shared/Database/Schema/Views.h"

#include <vector>

namespace {

// Every table with a change stamp calls this before each insert and update:
// Sequence takes the next value of the one database-wide sequence. Before a
// transaction's first stamp it takes the shared advisory lock that keeps
// get_LastUsedSequence's watermark below its stamps until it ends: key 2^62
// plus the last stamp issued so far, which every stamp of the transaction
// exceeds. Advisory keys from 2^62 up are kept for this.
constexpr DatabaseSchemaObject beforeTables[] = {
    {DatabaseKind::PostgreSQL, SchemaObjectType::Function, "fn_StampSequence",
     "{createOrAlter} FUNCTION dbo.fn_StampSequence() RETURNS trigger LANGUAGE plpgsql AS $$\n"
     "BEGIN\n"
     "\tIF current_setting('hestral.stamp_lock_held', true) IS DISTINCT FROM 'on' THEN\n"
     "\t\tPERFORM pg_advisory_xact_lock_shared(4611686018427387904 + coalesce(pg_sequence_last_value('dbo.orderseq'), "
     "0));\n"
     "\t\tPERFORM set_config('hestral.stamp_lock_held', 'on', true);\n"
     "\tEND IF;\n"
     "\tNEW.Sequence := nextval('dbo.orderseq');\n"
     "\tRETURN NEW;\n"
     "END\n"
     "$$"},
};

std::vector<DatabaseSchemaObject> AfterTables() {
  std::vector<DatabaseSchemaObject> rows;
  for (const std::span<const DatabaseSchemaObject> group : {PostgreSQLHelperFunctions(), PostgreSQLVersionVectorRoutines(), PostgreSQLViews()})
    rows.insert(rows.end(), group.begin(), group.end());
  return rows;
}

}  // namespace

std::span<const DatabaseSchemaObject> PostgreSQLRoutinesBeforeTables() { return beforeTables; }

std::span<const DatabaseSchemaObject> PostgreSQLRoutinesAfterTables() {
  static const std::vector<DatabaseSchemaObject> rows = AfterTables();
  return rows;
}
