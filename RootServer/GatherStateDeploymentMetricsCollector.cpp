#include "RootServer/GatherStateDeploymentMetricsCollector.h"

#include "Shared/Portable/Dates/DateFormatting.h"
#include "Shared/Portable/Dates/LocalTimeZone.h"
#include "Shared/Portable/JSON/JSONWriter.h"
#include "Shared/Portable/Text/UStringBuilder.h"
#include "Shared/Sites/FetchSites.h"
#include "Shared/Sites/SiteGatherStatus.h"

#include <vector>

namespace {

struct GatherStateEntry {
  AutoUString<UTF8> siteName;
  SiteGatherStatus status;
};

}  // namespace

GatherStateDeploymentMetricsCollector::GatherStateDeploymentMetricsCollector(SiteGatherStatusSource& gatherState)
    : DeploymentMetricsCollector(UTF8Ref("gather_state"), TransactionMode::None), gatherState_(gatherState) {}

void GatherStateDeploymentMetricsCollector::Collect(DatabaseConnection& connection,
                                                    DeploymentMetricsResults& results) {
  SiteMap sites;
  FetchSiteMap(connection, sites, true);
  std::vector<GatherStateEntry> entries;
  // Database sites come first in the map, in site ID order.
  for (const auto& [identity, site] : sites) {
    if (identity.Which() != 0) continue;
    try {
      entries.push_back({site.name, gatherState_.GetStatus(site.url.Ref())});
    } catch (...) {
      // One site's failure leaves only that site out.
    }
  }

  const TimeZone zone = GetLocalTimeZoneOffset();
  UStringBuilder<UTF8> text;
  JSONWriter writer(text);
  writer.StartDocument().StartArray();
  for (const GatherStateEntry& entry : entries) {
    writer.StartObject();
    writer.Key("sitename").WriteString(entry.siteName.Ref());
    writer.Key("version").WriteUnsigned(entry.status.version);
    writer.Key("lastRequested")
        .WriteString(UTF8Ref(FormatDateTimeMicroseconds(entry.status.lastRequestedTime, zone).View()));
    writer.Key("status").WriteString(entry.status.statusText.Ref());
    writer.EndObject();
  }
  writer.EndArray().EndDocument();
  results.jsonValues[Name().ToStdString()] = text.Text().ToStdString();
}
