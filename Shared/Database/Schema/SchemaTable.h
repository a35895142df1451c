// The column model of the server database: one constant description per
// table, from which the table scripts of all three database kinds are rendered
// (SchemaTableScripts.h). Describe a table in its SQL Server form; the other
// kinds follow by rule, and the fields named "relda..." hold what departs.
//
// Adding a table: each group of tables has its own file (ActionTables.cpp,
// ComputerTables.cpp, ...) whose function, declared in SchemaTables.h,
// returns the group's tables in creation order. Append the table there as a
// SchemaTable with designated initializers (see ActionTables.cpp):
//   - columns in order: {"Name", Type, NotNull or Null, "default"}; the
//     default is SQL Server's text between "DEFAULT (" and ")" ("0", "N''",
//     "GETUTCDATE()"); .Identity(), .Unique() and the Relda departures
//     (.ReldaLength(n), .ReldaNoDefault(), .ReldaNotUnique(),
//     .ReldaInlineLength(n)) and .SQLServerCollation(name) modify a column;
//   - primaryKey, indexes and foreignKeys with the SQL Server names; an index
//     that exists on one kind only, or differs by kind, is two entries whose
//     `kinds` say where each belongs; `reldaName` when the Relda name is not
//     the table name, "_" and the SQL Server name;
//   - reldaIndexSpace, the change-stamp trigger names when they are not the
//     table name with "_t1" and "_t2", and `kinds` for a table that only some
//     kinds have.
// PostgreSQL takes the Relda lengths and index names (index names there are
// unique per schema) and the SQL Server constraints; a table is on PostgreSQL
// when its kinds say so.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The database kinds an object exists on.
enum SchemaKinds : std::uint8_t {
  OnSQLServer = 1,
  OnRelda = 2,
  OnPostgreSQL = 4,
  OnAllKinds = OnSQLServer | OnRelda | OnPostgreSQL,
};

enum class SchemaColumnKind : std::uint8_t {
  Integer,
  BigInt,
  SmallInt,
  TinyInt,
  Float,
  Date,
  Time,
  DateTime,
  NVarChar,     // with a length
  NVarCharMax,
  NChar,        // with a length, 0 for NCHAR without one
  SysName,
  VarBinary,    // with a length
  Binary,       // with a length; BINARY(8) holds a change stamp of another server
  Image,
  RowVersion,
};

struct SchemaColumnType {
  SchemaColumnKind kind;
  std::uint32_t length = 0;
};

// The types as the table descriptions write them.
namespace SchemaTypes {
inline constexpr SchemaColumnType Integer{SchemaColumnKind::Integer};
inline constexpr SchemaColumnType BigInt{SchemaColumnKind::BigInt};
inline constexpr SchemaColumnType SmallInt{SchemaColumnKind::SmallInt};
inline constexpr SchemaColumnType TinyInt{SchemaColumnKind::TinyInt};
inline constexpr SchemaColumnType Float{SchemaColumnKind::Float};
inline constexpr SchemaColumnType Date{SchemaColumnKind::Date};
inline constexpr SchemaColumnType Time{SchemaColumnKind::Time};
inline constexpr SchemaColumnType DateTime{SchemaColumnKind::DateTime};
inline constexpr SchemaColumnType NVarCharMax{SchemaColumnKind::NVarCharMax};
inline constexpr SchemaColumnType SysName{SchemaColumnKind::SysName};
inline constexpr SchemaColumnType Image{SchemaColumnKind::Image};
inline constexpr SchemaColumnType RowVersion{SchemaColumnKind::RowVersion};
constexpr SchemaColumnType NVarChar(std::uint32_t length) { return {SchemaColumnKind::NVarChar, length}; }
constexpr SchemaColumnType NChar(std::uint32_t length = 0) { return {SchemaColumnKind::NChar, length}; }
constexpr SchemaColumnType VarBinary(std::uint32_t length) { return {SchemaColumnKind::VarBinary, length}; }
constexpr SchemaColumnType Binary(std::uint32_t length) { return {SchemaColumnKind::Binary, length}; }

enum Nullability : bool { NotNull = false, Null = true };
}  // namespace SchemaTypes

struct SchemaColumn {
  std::string_view name;
  SchemaColumnType type;
  SchemaTypes::Nullability nulls = SchemaTypes::NotNull;
  std::string_view defaultValue = {};
  bool identity = false;
  bool unique = false;
  std::uint32_t reldaLength = 0;  // a different NVARCHAR length on Relda
  bool reldaNoDefault = false;
  bool reldaNotUnique = false;
  std::string_view sqlServerCollation = {};  // COLLATE clause, SQL Server only
  std::uint32_t reldaInlineLength = 0;       // an IMAGE stored inline up to this on Relda

  // INTEGER IDENTITY (1,1): numbered by the database from 1.
  constexpr SchemaColumn Identity() const { SchemaColumn c = *this; c.identity = true; return c; }
  constexpr SchemaColumn Unique() const { SchemaColumn c = *this; c.unique = true; return c; }
  constexpr SchemaColumn ReldaLength(std::uint32_t n) const { SchemaColumn c = *this; c.reldaLength = n; return c; }
  constexpr SchemaColumn ReldaNoDefault() const { SchemaColumn c = *this; c.reldaNoDefault = true; return c; }
  constexpr SchemaColumn ReldaNotUnique() const { SchemaColumn c = *this; c.reldaNotUnique = true; return c; }
  constexpr SchemaColumn SQLServerCollation(std::string_view collation) const {
    SchemaColumn c = *this;
    c.sqlServerCollation = collation;
    return c;
  }
  constexpr SchemaColumn ReldaInlineLength(std::uint32_t n) const { SchemaColumn c = *this; c.reldaInlineLength = n; return c; }
};

enum SchemaIndexFlags : std::uint8_t {
  IndexUnique = 1,
  IndexClustered = 2,
  IndexNonClustered = 4,       // said explicitly on SQL Server
  IndexFillFactor100 = 8,      // PCTFREE 0 on Relda
  IndexIgnoreDuplicates = 16,  // SQL Server's IGNORE_DUP_KEY
  IndexNoPageLocks = 32,       // SQL Server only
};

struct SchemaIndex {
  std::string_view name;  // the SQL Server name
  std::vector<std::string_view> columns;
  std::vector<std::string_view> included = {};
  std::uint8_t flags = 0;
  std::uint8_t kinds = OnAllKinds;
  std::string_view reldaName = {};  // empty: table name, "_", name
};

struct SchemaPrimaryKey {
  std::string_view name;
  std::vector<std::string_view> columns;
  std::uint8_t flags = 0;  // IndexClustered, IndexNonClustered, IndexNoPageLocks
};

struct SchemaForeignKey {
  std::string_view name;
  std::vector<std::string_view> columns;
  std::string_view referencedTable;
  std::vector<std::string_view> referencedColumns;
};

struct SchemaStatement {
  std::string_view text;
  std::uint8_t kinds = OnSQLServer;
};

enum class ReldaIndexSpace : std::uint8_t { Default, UserSpace1, UsrIndTbs4 };

struct SchemaTable {
  std::string_view name;
  std::vector<SchemaColumn> columns;
  SchemaPrimaryKey primaryKey = {};  // no name: the table has none
  std::vector<SchemaIndex> indexes = {};
  std::vector<SchemaForeignKey> foreignKeys = {};
  std::string_view schema = "dbo";  // or "webui"
  std::uint8_t kinds = OnAllKinds;
  ReldaIndexSpace reldaIndexSpace = ReldaIndexSpace::Default;
  // The Relda change-stamp triggers; empty: table name with "_t1" and "_t2".
  std::string_view reldaInsertTrigger = {};
  std::string_view reldaUpdateTrigger = {};
  // The Relda change-stamp triggers are schema rows of their own, not part
  // of the table script.
  bool reldaTriggersSeparate = false;
  // Statements that follow the table and its indexes (an initial row), each
  // on the kinds it names; written with the table names unqualified.
  std::vector<SchemaStatement> followingStatements = {};

  bool HasRowVersion() const noexcept;
  const SchemaColumn* FindColumn(std::string_view column) const noexcept;
};
