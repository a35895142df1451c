// The root server's record of every site it gathers or serves, by gather site
// ID: the committed copy on disk and its version, and the outcome of the last
// gather. It lives from start-up to shutdown and is kept across restarts in
// "GatherState.xml": LoadSaved reads it once after construction, and the
// destructor writes it back (only after a LoadSaved, so that a state never
// read cannot overwrite the saved one). Every operation holds the state lock
// throughout, its file and database writes included.
#pragma once

#include "Relay/GatherService/SiteListingPropagation.h"
#include "Shared/Database/ReadDatabaseConnectionParameters.h"
#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Sites/GatherState.h"
#include "Shared/Sites/SiteGatherDirectorySource.h"
#include "Shared/Sites/SiteGatherStatus.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

class GatherOptionsManager;
class URLToGatherIDMap;

// The URL has no site ID, or the ID no record.
class NoSiteIDMatchesURL : public DebuggableException {};
// The map file could give the URL no site ID.
class UnableToGenerateSiteID : public DebuggableException {};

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

  // A gather found the committed version again.
  void MarkSameVersion();
  // The version now lies at the location; it becomes the version announced.
  void Commit(std::uint32_t version, const ManyVersion& manyVersion, const FileLocation& location);
};

class GatherState : public SiteGatherDirectorySource, public SiteGatherStatusSource, public PropagatedSiteRecords {
public:
  // The state file is "GatherState.xml" in the folder (the gather inbox). The
  // web-interface site versions are raised over connections made from the
  // parameters, asked anew each time.
  GatherState(const FileLocation& folder, GatherOptionsManager& gatherOptions, URLToGatherIDMap& urlToGatherIDMap,
              std::function<DatabaseConnectionParameters()> databaseParameters = &ReadDatabaseConnectionParameters);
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

  // A URL new to the map gets a site ID and an empty record. A URL the map
  // cannot number raises UnableToGenerateSiteID (after a critical line): the
  // caller must never write a site under another site's record.
  PropagatedSiteRecord GetSiteStatus(UTF8Ref siteURL) override;
  // A gather or propagation left the version at the location. Saves the
  // revocation store first (its failure reaches the caller). A version the
  // record already covers only marks the site available again; a new one is
  // committed, the state saved, and the site's web-interface version raised
  // (a database failure reaches the caller after the commit). An unknown site
  // ID changes nothing (critical line).
  void SuccessfulSiteGather(std::uint32_t siteID, UTF8Ref text, std::uint32_t version, const ManyVersion& manyVersion,
                            const FileLocation& location) override;

private:
  // With the lock held. Both log a critical line and raise NoSiteIDMatchesURL
  // when the URL has no site ID or the ID no record.
  std::uint32_t SiteIDForURL(UTF8Ref gatherURL);
  SiteStatus& SiteStatusForSiteID(std::uint32_t siteID);
  bool SaveLocked() noexcept;

  GatherOptionsManager& gatherOptions_;
  URLToGatherIDMap& urlToGatherIDMap_;
  std::function<DatabaseConnectionParameters()> databaseParameters_;
  const FileLocation stateFile_;
  std::mutex lock_;
  std::map<std::uint32_t, SiteStatus> sites_;
  DateTime actionSiteEpoch_;
  bool loaded_ = false;
};
