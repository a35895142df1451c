#include "Relay/GatherService/GatherState.h"

#include "Relay/GatherService/GatherOptionsManager.h"
#include "Relay/GatherService/URLToGatherIDMap.h"
#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Platform/Clocks.h"
#include "Shared/Portable/Zendrel/OpenSSL/RevocationStore.h"
#include "Shared/Sites/ReplicationServers.h"

#include <utility>

namespace {

void LogCritical(UTF8Ref text, UTF8Ref detail) {
  if (IsLogCategoryEnabled("critical")) LogLine("critical") << text << detail;
}

void LogDebug(UTF8Ref text, UTF8Ref detail) {
  if (IsLogCategoryEnabled("debug")) LogLine("debug") << text << detail;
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

void SiteStatus::MarkSameVersion() {
  status = GatherStatus::Complete;
  lastSuccessTime = GetCurrentUniversalTime();
}

void SiteStatus::Commit(std::uint32_t version, const ManyVersion& manyVersion, const FileLocation& location) {
  committedLocation = location;
  committedVersion = version;
  committedManyVersion = manyVersion;
  manyVersionChecksum = manyVersion.Checksum();
  expectedVersion = version;
  expectedCRC = manyVersionChecksum;
  lastSuccessTime = GetCurrentUniversalTime();
  message = AutoUString<UTF8>();
  status = GatherStatus::Complete;
}

GatherState::GatherState(const FileLocation& folder, GatherOptionsManager& gatherOptions,
                         URLToGatherIDMap& urlToGatherIDMap,
                         std::function<DatabaseConnectionParameters()> databaseParameters)
    : gatherOptions_(gatherOptions),
      urlToGatherIDMap_(urlToGatherIDMap),
      databaseParameters_(std::move(databaseParameters)),
      stateFile_(folder, "GatherState.xml") {}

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

PropagatedSiteRecord GatherState::GetSiteStatus(UTF8Ref siteURL) {
  const std::lock_guard<std::mutex> hold(lock_);
  const std::uint32_t siteID = urlToGatherIDMap_.GetOrCreateSiteID(siteURL);
  if (siteID == 0) {
    LogCritical("Unable to create site id for URL: ", siteURL);
    throw UnableToGenerateSiteID();
  }
  const SiteStatus& record = sites_[siteID];
  return PropagatedSiteRecord{siteID, record.committedManyVersion, record.committedLocation};
}

void GatherState::SuccessfulSiteGather(std::uint32_t siteID, UTF8Ref text, std::uint32_t version,
                                       const ManyVersion& manyVersion, const FileLocation& location) {
  const std::lock_guard<std::mutex> hold(lock_);
  if (IsLogCategoryEnabled("debug")) LogLine("debug") << siteID << UTF8Ref(": ") << text;
  RevocationStore::Instance().SaveToFile(gatherOptions_.GetRevocationListFile());
  const auto found = sites_.find(siteID);
  if (found == sites_.end()) {
    LogCritical("Call to SuccessfulSiteGather with unknown site id: ", FormatDecimalU32(siteID, 1));
    return;
  }
  SiteStatus& record = found->second;
  const bool unchanged = manyVersion.IsZero() ? record.committedVersion >= version
                                              : record.committedManyVersion.Covers(manyVersion);
  if (unchanged) {
    record.MarkSameVersion();
    return;
  }
  record.Commit(version, manyVersion, location);
  SaveLocked();
  const AutoUString<UTF8> siteURL = urlToGatherIDMap_.GetURLText(siteID);
  LogDebug("SuccessfulSiteGather: ", siteURL.Ref());
  const auto connection = DatabaseConnection::Create(databaseParameters_());
  RaiseWebUISiteVersion(*connection, siteURL.Ref(), static_cast<std::int32_t>(version));
}
