#include "RootServer/DbVerDeploymentMetricsCollector.h"

#include "Shared/Database/DatabaseConnection.h"

DbVerDeploymentMetricsCollector::DbVerDeploymentMetricsCollector()
    : DeploymentMetricsCollector(UTF8Ref("dbms_version"), TransactionMode::None) {}

void DbVerDeploymentMetricsCollector::Collect(DatabaseConnection& connection, DeploymentMetricsResults& results) {
  const std::string version = connection.GetServerVersion().ToStdString();
  std::string& value = results.texts[Name().ToStdString()];
  switch (connection.GetDatabaseKind()) {
    case DatabaseKind::SQLServer: value = "MS SQL Server version " + version; break;
    case DatabaseKind::Relda:
    case DatabaseKind::PostgreSQL: value = version; break;
  }
}
