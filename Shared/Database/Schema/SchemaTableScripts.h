// The table scripts of the three database kinds, rendered from a table's
// column model. Each script holds the placeholder "{createOrAlter}" once,
// directly before the word TABLE of its first statement; the applying step
// fills it. Scripts are rendered, never edited by hand.
#pragma once

#include "Shared/Database/Schema/SchemaTable.h"

#include <string>
#include <string_view>

inline constexpr std::string_view CreateOrAlterPlaceholder = "{createOrAlter}";

// SQL Server: the CREATE TABLE statement, then its indexes, index options and
// following statements, each on a line of its own.
std::string SQLServerTableScript(const SchemaTable& table);
// Relda: a tab and a line break, the CREATE TABLE statement with its
// tablespaces, then the change-stamp triggers and the indexes, separated by
// ";" and a line break.
std::string ReldaTableScript(const SchemaTable& table);
// PostgreSQL: the CREATE TABLE statement (schema-qualified), the trigger that
// stamps Sequence from the sequence dbo.orderseq, and the indexes, separated
// by ";" and a line break.
std::string PostgreSQLTableScript(const SchemaTable& table);

// A name as PostgreSQL keeps it: names longer than its 63-byte limit get a
// fixed short form (a prefix, "_" and a hash of the whole name), so that two
// long names never collide and the catalogue check can find them again.
std::string PostgreSQLName(std::string_view name);

// The trigger function that stamps Sequence on PostgreSQL; every table with a
// change stamp calls it.
inline constexpr std::string_view PostgreSQLStampFunction = "fn_StampSequence";
