#include "Relay/GatherService/GatherState.h"

#include "Relay/GatherService/GatherOptionsManager.h"
#include "Relay/GatherService/URLToGatherIDMap.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Platform/Clocks.h"

#include <utility>

namespace {

void LogCritical(UTF8Ref text, UTF8Ref detail) {
  if (IsLogCategoryEnabled("critical")) LogLine("critical") << text << detail;
}

SiteGatherStatus Report(const SiteStatus& record, std::int64_t now) {
  SiteGatherStatus report;
  report.version = record.committedVersion;
  report.value = now;
  switch (record.status) {
    case GatherStatus::Pending:
      report.state = GatherInProgressCode;
      report.statusText = AutoUString<UTF8>(UTF8Ref("Gather in progress."));
      report.lastRequestedTime = record.lastRequestedTime;
      return report;
    case GatherStatus::Error:
      report.state = GatherFailedCode;
      report.statusText = record.message;
      return report;
    case GatherStatus::Complete:
      report.state = SiteAvailableCode;
      report.statusText = AutoUString<UTF8>(UTF8Ref("Site available."));
      report.value = record.lastSuccessTime;
      report.lastRequestedTime = record.lastRequestedTime;
      return report;
  }
  report.state = GatherFailedCode;
  report.statusText = AutoUString<UTF8>(UTF8Ref("Unknown error."));
  return report;
}

}  // namespace

GatherState::GatherState(const FileLocation& folder, GatherOptionsManager& gatherOptions,
                         URLToGatherIDMap& urlToGatherIDMap)
    : gatherOptions_(gatherOptions), urlToGatherIDMap_(urlToGatherIDMap), stateFile_(folder, "GatherState.xml") {}

GatherState::~GatherState() {
  const std::lock_guard<std::mutex> hold(lock_);
  if (loaded_ && !SaveLocked()) LogCritical("Unable to write GatherState to disk in GatherState destructor!", {});
}

void GatherState::LoadSaved() {
  // Committed copies lie in the web root; a location elsewhere marks the file as damaged.
  const FileLocation webRoot = gatherOptions_.GetWWWRootFolder();
  GatherStateMap saved;
  DateTime epoch;
  ReadGatherState(stateFile_, saved, epoch, webRoot);

  const std::lock_guard<std::mutex> hold(lock_);
  sites_.clear();
  for (auto& [siteID, site] : saved) {
    SiteStatus record;
    static_cast<SiteGatherState&>(record) = std::move(site);
    record.expectedCRC = record.manyVersionChecksum;
    sites_.emplace(siteID, std::move(record));
  }
  actionSiteEpoch_ = epoch;
  loaded_ = true;
}

bool GatherState::Save() {
  const std::lock_guard<std::mutex> hold(lock_);
  return SaveLocked();
}

bool GatherState::SaveLocked() noexcept {
  try {
    GatherStateMap state;
    for (const auto& [siteID, record] : sites_) state.emplace(siteID, static_cast<const SiteGatherState&>(record));
    WriteGatherState(stateFile_, state, actionSiteEpoch_);
    return true;
  } catch (...) {
    return false;
  }
}

std::uint32_t GatherState::SiteIDForURL(UTF8Ref gatherURL) {
  const std::uint32_t siteID = urlToGatherIDMap_.FindSiteID(gatherURL);
  if (siteID == 0) {
    LogCritical("Unable to find site id for URL: ", gatherURL);
    throw NoSiteIDMatchesURL();
  }
  SiteStatusForSiteID(siteID);
  return siteID;
}

SiteStatus& GatherState::SiteStatusForSiteID(std::uint32_t siteID) {
  const auto found = sites_.find(siteID);
  if (found == sites_.end()) {
    LogCritical("Unable to find site status for site id: ", FormatDecimalU32(siteID, 1));
    throw NoSiteIDMatchesURL();
  }
  return found->second;
}

SiteGatherStatus GatherState::GetStatus(UTF8Ref gatherURL) {
  const std::int64_t now = GetCurrentUniversalTime();
  const std::lock_guard<std::mutex> hold(lock_);
  try {
    return Report(SiteStatusForSiteID(SiteIDForURL(gatherURL)), now);
  } catch (const NoSiteIDMatchesURL&) {
    SiteGatherStatus report;
    report.statusText = FormatUString("GetStatus: Unable to find site id for URL: {url}", gatherURL);
    report.state = UnknownSiteCode;
    report.value = now;
    return report;
  }
}

FileLocation GatherState::GetCommittedLocation(UTF8Ref gatherURL) {
  const std::lock_guard<std::mutex> hold(lock_);
  return SiteStatusForSiteID(SiteIDForURL(gatherURL)).committedLocation;
}
