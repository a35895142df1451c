#include "RootServer/ExternalSitesDeploymentMetricsCollector.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCColumns.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/JSON/JSONWriter.h"
#include "Shared/Portable/Text/UStringBuilder.h"

#include <sql.h>
#include <sqlext.h>

#include <vector>

ExternalSitesDeploymentMetricsCollector::ExternalSitesDeploymentMetricsCollector()
    : DeploymentMetricsCollector(UTF8Ref("external_sites_subscriptions"), TransactionMode::ReadUncommitted) {}

void ExternalSitesDeploymentMetricsCollector::Collect(DatabaseConnection& connection,
                                                      DeploymentMetricsResults& results) {
  ODBCStatement statement(connection.GetODBCConnection());
  SQLINTEGER siteID = 0;
  SQLINTEGER count = 0;
  SQLLEN siteIDIndicator = 0;
  SQLLEN countIndicator = 0;
  SQLTextColumn<1024> name;
  statement.CheckResult(SQLBindCol(statement.GetHandle(), 1, SQL_C_SLONG, &siteID, sizeof siteID, &siteIDIndicator));
  name.Bind(statement, 2);
  statement.CheckResult(SQLBindCol(statement.GetHandle(), 3, SQL_C_SLONG, &count, sizeof count, &countIndicator));
  statement.ExecuteDirect(UTF8Ref(ExternalSiteSubscriptionsSelect));
  std::vector<ExternalSiteSubscription> subscriptions;
  while (statement.Fetch()) subscriptions.push_back({siteID, name.GetText(), count});

  UStringBuilder<UTF8> text;
  JSONWriter writer(text);
  writer.StartDocument().StartArray();
  for (const ExternalSiteSubscription& subscription : subscriptions) {
    writer.StartObject();
    writer.Key("siteID").WriteUnsigned(subscription.siteID);
    writer.Key("siteName").WriteString(subscription.siteName.Ref());
    writer.Key("computerCount").WriteUnsigned(subscription.computerCount);
    writer.EndObject();
  }
  writer.EndArray().EndDocument();
  results.jsonValues[Name().ToStdString()] = text.Text().ToStdString();
}
