// "dbms_version": the database server's version text, on SQL Server as
// "MS SQL Server version {ver}".
#pragma once

#include "RootServer/DeploymentMetricsCollector.h"

class DbVerDeploymentMetricsCollector : public DeploymentMetricsCollector {
public:
  DbVerDeploymentMetricsCollector();

protected:
  void Collect(DatabaseConnection& connection, DeploymentMetricsResults& results) override;
};
