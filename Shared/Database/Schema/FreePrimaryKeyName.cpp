#include "Shared/Database/Schema/FreePrimaryKeyName.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCParameters.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/Schema/PostgreSQLDatabaseCreation.h"
#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Ascii/TextOperations.h"

#include <optional>
#include <string>

namespace {

struct KindTexts {
  std::string_view sqlServer;
  std::string_view relda;
  std::string_view postgreSQL;

  std::string_view For(DatabaseKind kind) const noexcept {
    switch (kind) {
      case DatabaseKind::SQLServer: return sqlServer;
      case DatabaseKind::Relda: return relda;
      case DatabaseKind::PostgreSQL: return postgreSQL;
    }
    return {};
  }
};

// The table that owns an object (a key, an index) of schema dbo by name.
const KindTexts OwnerOfObjectQuery{
    "select OBJECT_NAME(parent_object_id) from sys.objects where name = ? and schema_id = SCHEMA_ID('dbo')",
    "select TABNAME from SYSCAT.INDEXES where INDNAME = UPPER(?) and INDSCHEMA = CURRENT SCHEMA",
    "select c.relname from pg_catalog.pg_class i join pg_catalog.pg_namespace n on n.oid = i.relnamespace left join "
    "pg_catalog.pg_index x on x.indexrelid = i.oid left join pg_catalog.pg_class c on c.oid = x.indrelid where "
    "n.nspname = 'dbo' and i.relname = lower(?)",
};

const KindTexts RenameKeyStatement{
    "EXEC sp_rename '{oldpk}', '{newpk}'",
    "rename index {oldpk} to {newpk}",
    "ALTER INDEX dbo.{oldpk} RENAME TO {newpk}",
};

// The owner's name; an empty name for an object of dbo that belongs to no
// table; nothing when dbo has no object of the name.
std::optional<std::string> OwnerOf(DatabaseConnection& connection, const std::string& objectName) {
  ODBCStatement query(connection.GetODBCConnection());
  SQLBindCharParameter<128> name;
  name.Bind(query, 1, UTF8Ref(objectName), false);
  query.ExecuteDirect(UTF8Ref(OwnerOfObjectQuery.For(connection.GetDatabaseKind())));
  if (!query.Fetch()) return std::nullopt;
  return query.GetStringColumn(1).ToStdString();
}

// The names go into the statement as identifiers: PostgreSQL's quoted, the
// others' as the catalogue gave them.
std::string Identifier(DatabaseKind kind, const std::string& name) {
  return kind == DatabaseKind::PostgreSQL ? QuotePostgreSQLIdentifier(LowerCasedCopy(name)) : name;
}

}  // namespace

void FreePrimaryKeyName(DatabaseConnection& connection, std::string_view tableName) {
  const DatabaseKind kind = connection.GetDatabaseKind();
  const std::string keyName = "pk_" + std::string(tableName);
  const std::optional<std::string> owner = OwnerOf(connection, keyName);
  if (!owner || owner->empty() || EqualsIgnoringCase(UTF8Ref(*owner), UTF8Ref(tableName))) return;
  std::string newName = "pk_" + *owner;
  if (OwnerOf(connection, newName)) newName += "_RenamedForSchemaNext";
  std::string statement(RenameKeyStatement.For(kind));
  statement = ReplaceAll(UTF8Ref(statement), "{oldpk}", UTF8Ref(Identifier(kind, keyName))).ToStdString();
  statement = ReplaceAll(UTF8Ref(statement), "{newpk}", UTF8Ref(Identifier(kind, newName))).ToStdString();
  ExecuteSQLOnConnectionHandle(connection.GetODBCConnection(), UTF8Ref(statement));
}
