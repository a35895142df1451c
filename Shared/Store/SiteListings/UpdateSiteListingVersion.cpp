#include "Shared/Store/SiteListings/UpdateSiteListingVersion.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCParameters.h"
#include "Shared/Database/ODBCStatement.h"

#include <sqlext.h>

bool UpdateSiteListingVersion(DatabaseConnection& connection, UTF8Ref siteTag, std::uint8_t originServerID,
                              std::int32_t expectedVersion, std::int32_t newVersion) {
  ODBCStatement statement(connection.GetODBCConnection());
  const SQLHSTMT handle = statement.GetHandle();
  SQLINTEGER newValue = newVersion;
  statement.CheckResult(
      SQLBindParameter(handle, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &newValue, 0, nullptr));
  WideStringParameter tag;
  tag.Bind(statement, 2, siteTag);
  SQLCHAR server = originServerID;
  statement.CheckResult(
      SQLBindParameter(handle, 3, SQL_PARAM_INPUT, SQL_C_UTINYINT, SQL_TINYINT, 0, 0, &server, 0, nullptr));
  SQLINTEGER expectedValue = expectedVersion;
  statement.CheckResult(
      SQLBindParameter(handle, 4, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &expectedValue, 0, nullptr));
  // Drivers differ: some answer "no data" for an update that matched no row,
  // others succeed with a row count of 0.
  if (!statement.ExecuteDirectHasRows(UTF8Ref(UpdateSiteListingVersionStatement))) return false;
  return statement.GetRowCount() != 0;
}
