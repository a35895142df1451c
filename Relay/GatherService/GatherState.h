// The root server's record of every site it gathers or serves, by gather site
// ID: the committed copy on disk and its version, and the outcome of the last
// gather. It lives from start-up to shutdown and is kept across restarts in
// "GatherState.xml": LoadSaved reads it once after construction, and the
// destructor writes it back (only after a LoadSaved, so that a state never
// read cannot overwrite the saved one).
#pragma once

#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Sites/GatherState.h"
#include "Shared/Sites/SiteGatherDirectorySource.h"
#include "Shared/Sites/SiteGatherStatus.h"

#include <cstdint>
#include <map>
#include <mutex>

class GatherOptionsManager;
class URLToGatherIDMap;

// The URL has no site ID, or the ID no record.
class NoSiteIDMatchesURL : public DebuggableException {};

// Codes of a site's gather status report (SiteGatherStatus::state).
enum SiteGatherStatusCode : std::int32_t {
  GatherInProgressCode = 2,
  SiteAvailableCode = 4,
  UnknownSiteCode = 16,
  GatherFailedCode = 18,
};

// One site's record: what the state file keeps, and what lives only while
// the server runs.
struct SiteStatus : SiteGatherState {
  // The CRC announced with expectedVersion.
  std::uint32_t expectedCRC = 0;
  // Microseconds since 1970-01-01 UTC of the last commit or same-version
  // outcome; 0 when none since start-up.
  std::int64_t lastSuccessTime = 0;
};

class GatherState : public SiteGatherDirectorySource, public SiteGatherStatusSource {
public:
  // The state file is "GatherState.xml" in the folder (the gather inbox).
  GatherState(const FileLocation& folder, GatherOptionsManager& gatherOptions, URLToGatherIDMap& urlToGatherIDMap);
  ~GatherState() override;
  GatherState(const GatherState&) = delete;
  GatherState& operator=(const GatherState&) = delete;

  // Reads the state file; never raises for the file: a missing one gives no
  // sites, a damaged one is discarded whole (both logged).
  void LoadSaved();
  // Replaces the state file with the whole state; false on any failure.
  bool Save();

  // The site's report: 2 gather in progress, 4 site available, 18 gather
  // failed; for a URL that names no site, 16 with the text "GetStatus: Unable
  // to find site id for URL: {url}". The value is the last success time
  // (now unless the site is available). Never raises for an unknown site.
  SiteGatherStatus GetStatus(UTF8Ref gatherURL) override;
  // The directory of the site's committed copy, empty before the first
  // commit; NoSiteIDMatchesURL for a URL that names no site.
  FileLocation GetCommittedLocation(UTF8Ref gatherURL);
  // The committed location.
  FileLocation GetGatherDirectory(UTF8Ref gatherURL) override { return GetCommittedLocation(gatherURL); }

private:
  // With the lock held. Both log a critical line and raise NoSiteIDMatchesURL
  // when the URL has no site ID or the ID no record.
  std::uint32_t SiteIDForURL(UTF8Ref gatherURL);
  SiteStatus& SiteStatusForSiteID(std::uint32_t siteID);
  bool SaveLocked() noexcept;

  GatherOptionsManager& gatherOptions_;
  URLToGatherIDMap& urlToGatherIDMap_;
  const FileLocation stateFile_;
  std::mutex lock_;
  std::map<std::uint32_t, SiteStatus> sites_;
  DateTime actionSiteEpoch_;
  bool loaded_ = false;
};
