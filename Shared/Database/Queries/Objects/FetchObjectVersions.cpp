#include "Shared/Database/Queries/Objects/FetchObjectVersions.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCParameters.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/ObjectDefinitionColumns.h"
#include "Shared/Database/Queries/Results/GetPropertyResults.h"

#include <string>

std::optional<DatabaseObject> ObjectStore::FetchObjectVersions(DatabaseConnection& connection, std::uint32_t id,
                                                               bool isRemedo, std::optional<UTF8Ref> siteName) {
  ODBCStatement statement(connection.GetODBCConnection());
  std::int16_t isRemedoValue = isRemedo ? 1 : 0;
  std::int32_t idValue = static_cast<std::int32_t>(id);
  statement.CheckResult(SQLBindParameter(statement.GetHandle(), 1, SQL_PARAM_INPUT, SQL_C_SSHORT, SQL_SMALLINT, 0, 0,
                                         &isRemedoValue, 0, nullptr));
  statement.CheckResult(SQLBindParameter(statement.GetHandle(), 2, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                                         &idValue, 0, nullptr));
  std::string sql(FetchObjectVersionsStatement::Text);
  SQLBindCharParameter<128> siteParameter;
  if (siteName) {
    siteParameter.Bind(statement, 3, *siteName, false);
    sql += FetchObjectVersionsStatement::SiteCondition;
  }
  ObjectDefinitionColumns columns(statement, true, true);
  statement.ExecuteDirect(UTF8Ref(sql));
  if (!statement.Fetch()) return std::nullopt;
  DatabaseObject object;
  object.IsRemedo = isRemedo;
  object.Sitename.Assign(UTF8Ref("ActionSite"));
  columns.Read(object);
  if (statement.Fetch()) throw UnexpectedResultsException();
  return object;
}

void ObjectStore::FetchObject(DatabaseConnection& connection, std::uint32_t id, bool isRemedo,
                              DatabaseObject& object) {
  std::optional<DatabaseObject> found = FetchObjectVersions(connection, id, isRemedo);
  if (!found) throw NothingReturnedFromQuery();
  object = std::move(*found);
}
