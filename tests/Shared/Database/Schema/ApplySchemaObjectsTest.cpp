#include "Shared/Database/Schema/ApplySchemaObjects.h"

#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/Schema/ActionStateStrings.h"
#include "Shared/Database/Schema/PostgreSQLDatabaseCreation.h"
#include "Shared/Database/Schema/SchemaTableScripts.h"
#include "Shared/Database/Schema/SchemaTables.h"
#include "Shared/Portable/Ascii/CaseFolding.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Rows(DatabaseConnection& connection, const std::string& sql) {
  ODBCStatement statement(connection.GetODBCConnection());
  statement.ExecuteDirect(sql);
  std::vector<std::string> rows;
  while (statement.Fetch()) rows.push_back(statement.GetStringColumn(1).ToStdString());
  return rows;
}

std::string Value(DatabaseConnection& connection, const std::string& sql) {
  const std::vector<std::string> rows = Rows(connection, sql);
  return rows.empty() ? std::string("<no row>") : rows.front();
}

void RunSQL(DatabaseConnection& connection, const std::string& sql) {
  ODBCStatement statement(connection.GetODBCConnection());
  statement.ExecuteDirectAllResults(sql);
}

// The names of the PostgreSQL tables of the schema, as its catalogue shows them.
std::set<std::string> ExpectedTables() {
  std::set<std::string> names;
  for (const SchemaTable& table : SchemaTables())
    if (table.kinds & OnPostgreSQL) names.insert(std::string(table.schema) + "." + LowerCasedCopy(PostgreSQLName(table.name)));
  return names;
}

std::set<std::string> ExistingTables(DatabaseConnection& connection) {
  const std::vector<std::string> rows = Rows(
      connection,
      "select table_schema || '.' || table_name from information_schema.tables where table_schema in ('dbo', 'webui') "
      "and table_type = 'BASE TABLE'");
  return {rows.begin(), rows.end()};
}

// Everything a schema walk could change: relations, columns with their types
// and defaults, constraints, indexes, triggers and routines.
std::vector<std::string> SchemaSnapshot(DatabaseConnection& connection) {
  return Rows(connection,
              "select x from ("
              " select 'rel ' || n.nspname || '.' || c.relname || ' ' || c.relkind::text || ' ' || c.oid as x"
              "  from pg_class c join pg_namespace n on n.oid = c.relnamespace where n.nspname in ('dbo', 'webui')"
              " union all select 'col ' || table_name || '.' || column_name || ' ' || data_type || ' ' ||"
              "  coalesce(column_default, '') || ' ' || ordinal_position from information_schema.columns"
              "  where table_schema in ('dbo', 'webui')"
              " union all select 'con ' || conname || ' ' || pg_get_constraintdef(oid) from pg_constraint"
              "  where connamespace in (select oid from pg_namespace where nspname in ('dbo', 'webui'))"
              " union all select 'trg ' || tgname || ' ' || tgrelid::regclass::text || ' ' || t.oid from pg_trigger t"
              "  where not tgisinternal"
              " union all select 'fn ' || proname || ' ' || p.oid from pg_proc p join pg_namespace n"
              "  on n.oid = p.pronamespace where n.nspname in ('dbo', 'webui')"
              ") all_objects order by x");
}

// A created database, under a name that needs quoting, dropped at the end.
class CreatedSchemaDatabase : public ::testing::Test {
protected:
  void SetUp() override {
    server_ = &PostgresTestServer::Shared();
    name_ = "Created \"schema\" " + std::to_string(::getpid());
    CreatePostgreSQLDatabase(server_->Parameters("postgres"), name_);
  }
  void TearDown() override {
    if (server_ != nullptr)
      server_->Execute("DROP DATABASE IF EXISTS " + QuotePostgreSQLIdentifier(name_) + " WITH (FORCE)");
  }

  PostgresTestServer* server_ = nullptr;
  std::string name_;
};

TEST_F(CreatedSchemaDatabase, HoldsEveryTableTheSchemasAndTheSequence) {
  const std::unique_ptr<DatabaseConnection> connection = server_->Connect(name_);
  EXPECT_EQ(ExistingTables(*connection), ExpectedTables());
  EXPECT_EQ(Value(*connection, "select pg_encoding_to_char(encoding) from pg_database where datname = current_database()"),
            "UTF8");
  EXPECT_EQ(Value(*connection, "select count(*) from pg_sequences where schemaname = 'dbo' and sequencename = 'orderseq'"),
            "1");
  // A new session finds the tables without a schema name.
  EXPECT_EQ(Value(*connection, "show search_path"), "dbo, webui, public");
  EXPECT_EQ(Value(*connection, "select count(*) from ACTIONS"), "0");
}

TEST_F(CreatedSchemaDatabase, HoldsTheActionStateTexts) {
  const std::unique_ptr<DatabaseConnection> connection = server_->Connect(name_);
  EXPECT_EQ(Value(*connection, "select count(*) from ACTIONSTATESTRINGS"), "54");
  EXPECT_EQ(Value(*connection, "select ActionStateString from ACTIONSTATESTRINGS where ActionState = 29"),
            "Constrained by Client Setting __ORVClient_Download_PreCacheStageLimitMB");
  EXPECT_EQ(Value(*connection, "select ActionStateString from ACTIONSTATESTRINGS where ActionState = -17"), "<error>");
  EXPECT_EQ(Value(*connection, "select count(*) from ACTIONSTATESTRINGS where ActionState in (13, 38, -18)"), "0");
  // Filling again replaces the rows, also a changed one.
  RunSQL(*connection, "update ACTIONSTATESTRINGS set ActionStateString = 'changed' where ActionState = 3");
  InsertActionStateStrings(*connection);
  EXPECT_EQ(Value(*connection, "select count(*) from ACTIONSTATESTRINGS"), "54");
  EXPECT_EQ(Value(*connection, "select ActionStateString from ACTIONSTATESTRINGS where ActionState = 3"), "Fixed");
}

TEST_F(CreatedSchemaDatabase, CreatingItAgainFails) {
  EXPECT_THROW(CreatePostgreSQLDatabase(server_->Parameters("postgres"), name_), ODBCException);
}

class ApplySchemaObjectsTest : public SchemaDatabaseTest {};

TEST_F(ApplySchemaObjectsTest, ApplyingAgainChangesNothingAndKeepsTheRows) {
  const std::unique_ptr<DatabaseConnection> connection = Connect();
  RunSQL(*connection, "insert into ACTIONSTATESTRINGS (ActionState, ActionStateString) values (100, 'Kept')");
  const std::vector<std::string> before = SchemaSnapshot(*connection);
  ASSERT_FALSE(before.empty());

  std::vector<std::size_t> reported;
  std::size_t total = 0;
  ApplySchemaObjects(*connection, [&](std::size_t done, std::size_t all) {
    reported.push_back(done);
    total = all;
  });
  EXPECT_EQ(SchemaSnapshot(*connection), before);
  EXPECT_EQ(Value(*connection, "select ActionStateString from ACTIONSTATESTRINGS where ActionState = 100"), "Kept");
  EXPECT_EQ(total, PostgreSQLSchemaObjects().size());
  ASSERT_EQ(reported.size(), total);
  EXPECT_EQ(reported.back(), total);
}

TEST_F(ApplySchemaObjectsTest, ReplacesAnExistingRoutine) {
  const std::unique_ptr<DatabaseConnection> connection = Connect();
  RunSQL(*connection,
      "create or replace function dbo.fn_StampSequence() returns trigger language plpgsql as $$ begin "
      "NEW.Sequence := -1; return NEW; end $$");
  ApplySchemaObjects(*connection);
  RunSQL(*connection, "insert into RELAYSTATUS (ComputerID, SiteURL) values (1, 'x')");
  RunSQL(*connection, "insert into COMPUTER_ROLES (ComputerID, RoleID, IsMember) values (1, 2, 1)");
  EXPECT_GT(std::stoll(Value(*connection, "select Sequence from COMPUTER_ROLES")), 0);
}

TEST_F(ApplySchemaObjectsTest, TheCatalogueNamesEveryObjectTheWalkMade) {
  const std::unique_ptr<DatabaseConnection> connection = Connect();
  const ExistingSchemaNames names = ReadExistingSchemaNames(*connection);
  const std::set<std::string> tables(names.tablesAndViews.begin(), names.tablesAndViews.end());
  for (const std::string& table : ExpectedTables()) EXPECT_EQ(tables.count(table.substr(table.find('.') + 1)), 1u) << table;
  EXPECT_EQ(std::count(names.routines.begin(), names.routines.end(), "fn_stampsequence"), 1);
  EXPECT_EQ(std::count(names.triggers.begin(), names.triggers.end(), "stamp_sequence"), 0)
      << "the change-stamp triggers belong to their tables";
}

TEST_F(ApplySchemaObjectsTest, EveryTableTakesARowAndStampsItsChanges) {
  using Kind = SchemaColumnKind;
  const std::unique_ptr<DatabaseConnection> connection = Connect();
  // Empty tables, children first, so that one value fits every key.
  for (auto table = SchemaTables().rbegin(); table != SchemaTables().rend(); ++table)
    if (table->kinds & OnPostgreSQL)
      RunSQL(*connection, "delete from " + std::string(table->schema) + "." + PostgreSQLName(table->name));
  long long lastStamp = 0;
  for (const SchemaTable& table : SchemaTables()) {
    if (!(table.kinds & OnPostgreSQL)) continue;
    const std::string qualified = std::string(table.schema) + "." + PostgreSQLName(table.name);
    std::string columns;
    std::string values;
    for (const SchemaColumn& column : table.columns) {
      if (column.identity || column.type.kind == Kind::RowVersion) continue;
      std::string value;
      switch (column.type.kind) {
        case Kind::Integer: case Kind::BigInt: case Kind::SmallInt: case Kind::TinyInt: value = "1"; break;
        case Kind::Float: value = "1.5"; break;
        case Kind::Date: value = "'2026-01-02'"; break;
        case Kind::Time: value = "'03:04:05'"; break;
        case Kind::DateTime: value = "'2026-01-02 03:04:05'"; break;
        case Kind::NVarChar: case Kind::NVarCharMax: case Kind::NChar: case Kind::SysName: value = "'x'"; break;
        case Kind::VarBinary: case Kind::Image: value = "'\\x01'::bytea"; break;
        case Kind::Binary: value = column.type.length == 8 ? "1" : "'\\x01'::bytea"; break;
        case Kind::RowVersion: break;
      }
      columns += (columns.empty() ? "" : ", ") + PostgreSQLName(column.name);
      values += (values.empty() ? "" : ", ") + value;
    }
    SCOPED_TRACE(std::string(table.name));
    const long long before = std::stoll(Value(*connection, "select count(*) from " + qualified));
    ASSERT_NO_THROW(RunSQL(*connection, "insert into " + qualified + " (" + columns + ") values (" + values + ")"));
    EXPECT_EQ(std::stoll(Value(*connection, "select count(*) from " + qualified)), before + 1);
    if (!table.HasRowVersion()) continue;
    const long long inserted = std::stoll(Value(*connection, "select max(Sequence) from " + qualified));
    EXPECT_GT(inserted, lastStamp);
    const std::string first = PostgreSQLName(table.columns.front().name);
    RunSQL(*connection, "update " + qualified + " set " + first + " = " + first);
    EXPECT_GT(std::stoll(Value(*connection, "select min(Sequence) from " + qualified)), inserted);
    lastStamp = std::stoll(Value(*connection, "select max(Sequence) from " + qualified));
  }
}

TEST(ApplySchemaObjectsWalk, ARestrictedWalkMakesOnlyTheNamedObjects) {
  PostgresTestServer& server = PostgresTestServer::Shared();
  const std::string name = "restricted_walk_" + std::to_string(::getpid());
  server.Execute("CREATE DATABASE " + name);
  {
    const std::unique_ptr<DatabaseConnection> connection = server.Connect(name);
    ApplySchemaObjects(*connection, {}, {"FN_STAMPSEQUENCE", "actionstatestrings", "RelayStatus"});
    EXPECT_EQ(ExistingTables(*connection), (std::set<std::string>{"dbo.actionstatestrings", "dbo.relaystatus"}));
    ApplySchemaObjects(*connection, {}, {"COMPUTER_ROLES"});
    RunSQL(*connection, "insert into dbo.COMPUTER_ROLES (ComputerID, RoleID, IsMember) values (1, 2, 1)");
    EXPECT_GT(std::stoll(Value(*connection, "select Sequence from dbo.COMPUTER_ROLES")), 0);
  }
  server.DropDatabase(name);
}

TEST(ApplySchemaObjectsWalk, FreesAPrimaryKeyNameThatAnotherTableHolds) {
  PostgresTestServer& server = PostgresTestServer::Shared();
  const std::string name = "free_key_" + std::to_string(::getpid());
  server.Execute("CREATE DATABASE " + name);
  {
    const std::unique_ptr<DatabaseConnection> connection = server.Connect(name);
    PrepareSchemaWalk(*connection);
    // Two renamed tables: one holds the key name RELAYSTATUS wants, the
    // other already holds the name that key would be renamed to.
    RunSQL(*connection,
           "create table dbo.old_relays (a integer, constraint pk_relaystatus primary key (a));"
           "create table dbo.other (a integer, constraint pk_old_relays primary key (a))");
    ApplySchemaObjects(*connection, {}, {"fn_StampSequence", "RELAYSTATUS"});
    const auto owner = [&](const std::string& key) {
      return Value(*connection, "select conrelid::regclass::text from pg_constraint where conname = '" + key + "'");
    };
    EXPECT_EQ(owner("pk_relaystatus"), "relaystatus");
    EXPECT_EQ(owner("pk_old_relays_renamedforschemanext"), "old_relays");
    EXPECT_EQ(owner("pk_old_relays"), "other");
  }
  server.DropDatabase(name);
}

TEST(ApplySchemaObjectsWalk, FillsThePlaceholderByKind) {
  EXPECT_EQ(FillPlaceholder("\t\n{createOrAlter} TABLE T (A INTEGER)", "create"), "\t\ncreate TABLE T (A INTEGER)");
  EXPECT_EQ(ReplacingWord(DatabaseKind::SQLServer), "alter");
  EXPECT_EQ(ReplacingWord(DatabaseKind::Relda), "create or replace");
  EXPECT_EQ(ReplacingWord(DatabaseKind::PostgreSQL), "create or replace");
}

}  // namespace
