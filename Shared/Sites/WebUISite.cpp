#include "Shared/Sites/WebUISite.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCColumns.h"
#include "Shared/Database/ODBCInputParameters.h"
#include "Shared/Database/ODBCParameters.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/StatementText.h"
#include "Shared/Portable/Masthead/Masthead.h"

namespace {

// The policy option of web-interface mastheads: enterprise sites.
constexpr MastheadSignerKinds WebUIMastheadSignerKinds = 1;

}  // namespace

void SubscribeWebUISite(DatabaseConnection& connection, UTF8Ref masthead) {
  Masthead record;
  Masthead::Parse(record, ConstData(masthead.View()), WebUIMastheadSignerKinds);
  ODBCStatement statement(connection.GetODBCConnection());
  // A deployment identifier with bit 31 set is stored as a negative ID.
  SQLINTEGER id = static_cast<SQLINTEGER>(record.DeploymentID());
  BindInputParameter(statement, 1, id);
  SQLBindCharParameter<256> url;
  url.Bind(statement, 2, record.Headers().gatherURL.Text(), false);
  SQLBindCharParameter<128> name;
  name.Bind(statement, 3, record.Headers().siteName.Text(), false);
  WideStringParameter text;
  text.Bind(statement, 4, masthead);
  statement.ExecuteDirect(UTF8Ref(StatementText<WebUISiteSubscribeStatement>(connection.GetDatabaseKind())));
}

void DeleteAllWebUISites(DatabaseConnection& connection) {
  ODBCStatement(connection.GetODBCConnection()).ExecuteDirect(UTF8Ref(WebUISitesDeleteAll));
}

void DeleteWebUISite(DatabaseConnection& connection, std::int32_t id) {
  ODBCStatement statement(connection.GetODBCConnection());
  SQLINTEGER value = id;
  BindInputParameter(statement, 1, value);
  statement.ExecuteDirect(UTF8Ref(WebUISiteDelete));
}

std::optional<WebUISite> GetWebUISite(DatabaseConnection& connection, std::int32_t id) {
  ODBCStatement statement(connection.GetODBCConnection());
  SQLINTEGER value = id;
  BindInputParameter(statement, 1, value);
  SQLTextColumn<256> url;
  SQLTextColumn<128> name;
  url.Bind(statement, 1);
  name.Bind(statement, 2);
  statement.ExecuteDirect(UTF8Ref(WebUISiteSelect));
  if (!statement.Fetch()) return std::nullopt;
  WebUISite site;
  site.id = id;
  site.url = url.GetText();
  site.name = name.GetText();
  site.masthead = statement.GetStringColumn(3);
  return site;
}

std::vector<WebUISite> ListWebUISites(DatabaseConnection& connection) {
  ODBCStatement statement(connection.GetODBCConnection());
  SQLINTEGER id = 0;
  SQLINTEGER version = 0;
  SQLLEN idIndicator = 0;
  SQLLEN versionIndicator = 0;
  SQLTextColumn<256> url;
  SQLTextColumn<128> name;
  statement.CheckResult(SQLBindCol(statement.GetHandle(), 1, SQL_C_SLONG, &id, 0, &idIndicator));
  url.Bind(statement, 2);
  name.Bind(statement, 3);
  statement.CheckResult(SQLBindCol(statement.GetHandle(), 4, SQL_C_SLONG, &version, 0, &versionIndicator));
  statement.ExecuteDirect(UTF8Ref(WebUISitesSelect));
  std::vector<WebUISite> sites;
  while (statement.Fetch()) {
    WebUISite site;
    site.id = id;
    site.url = url.GetText();
    site.name = name.GetText();
    site.version = version;
    site.masthead = statement.GetStringColumn(5);
    sites.push_back(std::move(site));
  }
  return sites;
}
