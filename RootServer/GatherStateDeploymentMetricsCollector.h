// "gather_state": the gather status of every database site, in site ID
// order, as {"sitename","version","lastRequested","status"}. A site whose
// status cannot be had is left out; the others are still reported.
#pragma once

#include "RootServer/DeploymentMetricsCollector.h"

class SiteGatherStatusSource;

class GatherStateDeploymentMetricsCollector : public DeploymentMetricsCollector {
public:
  // The source must outlive the collector.
  explicit GatherStateDeploymentMetricsCollector(SiteGatherStatusSource& gatherState);

protected:
  void Collect(DatabaseConnection& connection, DeploymentMetricsResults& results) override;

private:
  SiteGatherStatusSource& gatherState_;
};
