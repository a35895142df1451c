#include "Shared/Database/RecordContentType.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/StatementText.h"
#include "Shared/Store/ContentType.h"
#include "Shared/Store/DatabaseObject.h"

#include <cstdint>

void RecordContentType(DatabaseConnection& connection, const DatabaseObject& object) {
  if (!object.IsRemedo) return;
  std::int32_t contentID = static_cast<std::int32_t>(object.ID);
  std::int64_t siteID = object.SiteID;
  std::int16_t type = static_cast<std::int16_t>(ParseContentTypeName(object.FindField("Remedo Type", 0)));
  std::int32_t oldSiteID = object.SiteID;
  ODBCStatement statement(connection.GetODBCConnection());
  const SQLHSTMT handle = statement.GetHandle();
  statement.CheckResult(
      SQLBindParameter(handle, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &contentID, 0, nullptr));
  statement.CheckResult(
      SQLBindParameter(handle, 2, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &siteID, 0, nullptr));
  statement.CheckResult(
      SQLBindParameter(handle, 3, SQL_PARAM_INPUT, SQL_C_SSHORT, SQL_SMALLINT, 0, 0, &type, 0, nullptr));
  statement.CheckResult(
      SQLBindParameter(handle, 4, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &oldSiteID, 0, nullptr));
  statement.ExecuteDirect(UTF8Ref(StatementText<RecordContentTypeStatement>(connection.GetDatabaseKind())));
}
