// "external_sites_subscriptions": for each external site (Type 0) with live
// subscriptions of live computers, {"siteID","siteName","computerCount"}.
#pragma once

#include "RootServer/DeploymentMetricsCollector.h"

#include <cstdint>
#include <string_view>

struct ExternalSiteSubscription {
  std::int32_t siteID = 0;
  AutoUString<UTF8> siteName;
  std::int32_t computerCount = 0;
};

// The same text on every database kind.
inline constexpr std::string_view ExternalSiteSubscriptionsSelect =
    "select c.SiteID, s.Name, count(c.ComputerID) from COMPUTER_SITES c join SITES s on c.SiteID = s.ID join "
    "COMPUTERS cmp on c.ComputerID = cmp.ComputerID where c.IsDeleted = 0 and s.Type = 0 and s.IsDeleted = 0 and "
    "cmp.IsDeleted = 0 group by c.SiteID, s.Name";

class ExternalSitesDeploymentMetricsCollector : public DeploymentMetricsCollector {
public:
  ExternalSitesDeploymentMetricsCollector();

protected:
  // Site names longer than 1,024 UTF-16 units are cut there.
  void Collect(DatabaseConnection& connection, DeploymentMetricsResults& results) override;
};
