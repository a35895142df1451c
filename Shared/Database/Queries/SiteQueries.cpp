#include "Shared/Database/Queries/SiteQueries.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCColumns.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCParameters.h"
#include "Shared/Database/ODBCStatement.h"

namespace {

AutoUString<UTF8> FirstSitename(ODBCStatement& statement, UTF8Ref sql) {
  SQLTextColumn<128> sitename;
  sitename.Bind(statement, 1);
  statement.ExecuteDirect(sql);
  if (!statement.Fetch()) throw NothingReturnedFromQuery();
  return sitename.GetText();
}

}  // namespace

AutoUString<UTF8> GetSitenameOfUndecoratedName(DatabaseConnection& connection, UTF8Ref undecoratedName) {
  ODBCStatement statement(connection.GetODBCConnection());
  SQLBindCharParameter<128> name;
  name.Bind(statement, 1, undecoratedName, false);
  return FirstSitename(statement, UTF8Ref(SitenameOfUndecoratedNameSelect));
}

AutoUString<UTF8> GetSitenameOfSiteID(DatabaseConnection& connection, std::int32_t siteID) {
  ODBCStatement statement(connection.GetODBCConnection());
  SQLINTEGER id = siteID;
  statement.CheckResult(
      SQLBindParameter(statement.GetHandle(), 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &id, 0, nullptr));
  return FirstSitename(statement, UTF8Ref(SitenameOfSiteIDSelect));
}

std::vector<std::int32_t> FetchSubscribedExternalSiteIDs(DatabaseConnection& connection) {
  ODBCStatement statement(connection.GetODBCConnection());
  SQLINTEGER id = 0;
  SQLLEN indicator = 0;
  statement.CheckResult(SQLBindCol(statement.GetHandle(), 1, SQL_C_SLONG, &id, 0, &indicator));
  statement.ExecuteDirect(UTF8Ref(SubscribedExternalSiteIDsSelect));
  std::vector<std::int32_t> ids;
  while (statement.Fetch()) ids.push_back(id);
  return ids;
}
