#include "Shared/Database/Schema/ApplySchemaObjects.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCParameters.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/Schema/FreePrimaryKeyName.h"
#include "Shared/Database/Schema/SchemaTableScripts.h"
#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"

#include <set>

const SchemaCatalogueQuery ExistingTablesQuery{
    "select TABLE_NAME from INFORMATION_SCHEMA.TABLES where TABLE_CATALOG = DB_NAME() and TABLE_SCHEMA in ('dbo', "
    "'webui')",
    "select TABNAME from SYSCAT.TABLES where TABSCHEMA in (CURRENT SCHEMA, 'WEBUI')",
    "select table_name from information_schema.tables where table_catalog = current_database() and table_schema in "
    "('dbo', 'webui')",
};

const SchemaCatalogueQuery ExistingRoutinesQuery{
    "select name from sys.objects where type in ('P', 'FN')",
    "select ROUTINENAME from SYSCAT.ROUTINES where ROUTINESCHEMA = CURRENT SCHEMA",
    "select p.proname from pg_catalog.pg_proc p join pg_catalog.pg_namespace n on n.oid = p.pronamespace where "
    "n.nspname in ('dbo', 'webui')",
};

// The change-stamp triggers of PostgreSQL belong to their tables' scripts and
// are no schema objects of their own.
const SchemaCatalogueQuery ExistingTriggersQuery{
    "select name from sys.objects where type = 'TR'",
    "select TRIGNAME from SYSCAT.TRIGGERS where TRIGSCHEMA = CURRENT SCHEMA",
    "select t.tgname from pg_catalog.pg_trigger t join pg_catalog.pg_class c on c.oid = t.tgrelid join "
    "pg_catalog.pg_namespace n on n.oid = c.relnamespace where not t.tgisinternal and n.nspname in ('dbo', 'webui') "
    "and t.tgname <> 'stamp_sequence'",
};

std::string_view SchemaCatalogueQuery::For(DatabaseKind kind) const noexcept {
  switch (kind) {
    case DatabaseKind::SQLServer: return sqlServer;
    case DatabaseKind::Relda: return relda;
    case DatabaseKind::PostgreSQL: return postgreSQL;
  }
  return {};
}

namespace {

// Relda keeps one "specific" form per overload of a procedure; each is
// dropped before the procedure is created again.
constexpr std::string_view ReldaSpecificProceduresQuery =
    "select SPECIFICNAME from syscat.procedures where procname=UPPER(?)";

std::vector<std::string> ReadNames(DatabaseConnection& connection, std::string_view query) {
  ODBCStatement statement(connection.GetODBCConnection());
  std::vector<std::string> names;
  statement.ExecuteDirect(UTF8Ref(query));
  while (statement.Fetch()) names.push_back(LowerCasedCopy(statement.GetStringColumn(1).View()));
  return names;
}

// The name the kind's catalogue shows, lower-cased.
std::string CatalogueName(DatabaseKind kind, std::string_view name) {
  switch (kind) {
    case DatabaseKind::SQLServer:
    case DatabaseKind::Relda:
      return LowerCasedCopy(name);
    case DatabaseKind::PostgreSQL:
      return LowerCasedCopy(PostgreSQLName(name));
  }
  return {};
}

void DropReldaSpecificProcedures(DatabaseConnection& connection, std::string_view name) {
  std::vector<std::string> specificNames;
  {
    ODBCStatement query(connection.GetODBCConnection());
    SQLBindCharParameter<128> procedureName;
    procedureName.Bind(query, 1, UTF8Ref(name), false);
    query.ExecuteDirect(UTF8Ref(ReldaSpecificProceduresQuery));
    while (query.Fetch()) specificNames.push_back(query.GetStringColumn(1).ToStdString());
  }
  for (const std::string& specific : specificNames) {
    ODBCStatement drop(connection.GetODBCConnection());
    drop.ExecuteDirectAllResults(UTF8Ref("drop specific procedure " + specific));
  }
}

bool Contains(const std::set<std::string>& names, const std::string& name) { return names.count(name) != 0; }

}  // namespace

std::string_view ReplacingWord(DatabaseKind kind) {
  switch (kind) {
    case DatabaseKind::SQLServer: return "alter";
    case DatabaseKind::Relda: return "create or replace";
    case DatabaseKind::PostgreSQL: return "create or replace";
  }
  return {};
}

std::string FillPlaceholder(std::string_view script, std::string_view word) {
  const std::size_t at = script.find(CreateOrAlterPlaceholder);
  ORV_REQUIRE(at != std::string_view::npos);
  std::string filled(script.substr(0, at));
  filled += word;
  filled += script.substr(at + CreateOrAlterPlaceholder.size());
  return filled;
}

ExistingSchemaNames ReadExistingSchemaNames(DatabaseConnection& connection) {
  const DatabaseKind kind = connection.GetDatabaseKind();
  return {ReadNames(connection, ExistingTablesQuery.For(kind)), ReadNames(connection, ExistingRoutinesQuery.For(kind)),
          ReadNames(connection, ExistingTriggersQuery.For(kind))};
}

void PrepareSchemaWalk(DatabaseConnection& connection) {
  const DatabaseKind kind = connection.GetDatabaseKind();
  const auto run = [&connection](std::string_view sql) {
    ODBCStatement statement(connection.GetODBCConnection());
    statement.ExecuteDirectAllResults(UTF8Ref(sql));
  };
  switch (kind) {
    case DatabaseKind::SQLServer:
      run("if SCHEMA_ID('webui') is null exec('CREATE SCHEMA webui')");
      break;
    case DatabaseKind::Relda: {
      ODBCStatement statement(connection.GetODBCConnection());
      if (!statement.ExecuteDirectHasRows("select SCHEMANAME from SYSCAT.SCHEMATA where SCHEMANAME = 'WEBUI'") ||
          !statement.Fetch())
        run("CREATE SCHEMA webui");
      break;
    }
    case DatabaseKind::PostgreSQL:
      run("CREATE SCHEMA IF NOT EXISTS dbo;\n"
          "CREATE SCHEMA IF NOT EXISTS webui;\n"
          "CREATE SEQUENCE IF NOT EXISTS dbo.orderseq AS BIGINT MINVALUE 1 MAXVALUE 9223372036854775807 START WITH 1 "
          "INCREMENT BY 1 NO CYCLE;\n"
          "SET search_path TO dbo, webui, public");
      break;
  }
}

void ApplySchemaObjects(DatabaseConnection& connection, const SchemaProgress& progress,
                        const std::vector<std::string>& onlyNames) {
  const DatabaseKind kind = connection.GetDatabaseKind();
  const std::span<const DatabaseSchemaObject> rows = SchemaObjectsForKind(kind);
  std::set<std::string> wanted;
  for (const std::string& name : onlyNames) wanted.insert(LowerCasedCopy(name));

  PrepareSchemaWalk(connection);
  ExistingSchemaNames existing = ReadExistingSchemaNames(connection);
  std::set<std::string> tables(existing.tablesAndViews.begin(), existing.tablesAndViews.end());
  std::set<std::string> routines(existing.routines.begin(), existing.routines.end());
  std::set<std::string> triggers(existing.triggers.begin(), existing.triggers.end());

  std::size_t done = 0;
  for (const DatabaseSchemaObject& row : rows) {
    const std::string name = CatalogueName(kind, row.name);
    const bool walked = row.databaseKind == kind && (wanted.empty() || Contains(wanted, LowerCasedCopy(row.name)));
    if (walked) {
      const bool exists = Contains(tables, name) || Contains(routines, name) || Contains(triggers, name);
      std::string_view word;
      if (!exists) {
        word = "create";
      } else {
        switch (row.objectType) {
          case SchemaObjectType::Table:
            break;
          case SchemaObjectType::View:
            if (Contains(tables, name)) word = ReplacingWord(kind);
            break;
          case SchemaObjectType::Function:
          case SchemaObjectType::Procedure:
            if (Contains(routines, name)) {
              if (kind == DatabaseKind::Relda) DropReldaSpecificProcedures(connection, row.name);
              word = ReplacingWord(kind);
            }
            break;
          case SchemaObjectType::Trigger:
            if (Contains(triggers, name)) word = ReplacingWord(kind);
            break;
        }
      }
      if (!exists && row.objectType == SchemaObjectType::Table &&
          LowerCasedCopy(row.script).find("pk_" + LowerCasedCopy(row.name)) != std::string::npos)
        FreePrimaryKeyName(connection, row.name);
      if (!word.empty()) {
        ODBCStatement statement(connection.GetODBCConnection());
        statement.ExecuteDirectAllResults(UTF8Ref(FillPlaceholder(row.script, word)));
        if (!exists) {
          switch (row.objectType) {
            case SchemaObjectType::Table:
            case SchemaObjectType::View:
              tables.insert(name);
              break;
            case SchemaObjectType::Function:
            case SchemaObjectType::Procedure:
              routines.insert(name);
              break;
            case SchemaObjectType::Trigger:
              triggers.insert(name);
              break;
          }
        }
      }
    }
    ++done;
    if (progress) progress(done, rows.size());
  }
}
