// Writes every site listing version that this server has not yet written
// (its own and those other root servers' listings that replicated here) into
// the web root, reports each new version to the gather state as a successful
// gather of its site, and only then marks the listing written; a failure
// leaves the listing unmarked for the next pass.
#pragma once

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/MIME/ManyVersion.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>

class DatabaseConnection;
class Masthead;

// What the listing writer reads of a site's gather-state record.
struct PropagatedSiteRecord {
  std::uint32_t siteID = 0;
  ManyVersion committedManyVersion;
  FileLocation committedLocation;
};

// The gather state as the listing writer uses it; any thread.
class PropagatedSiteRecords {
public:
  virtual ~PropagatedSiteRecords() = default;
  // A copy of the record of the site with this gather URL; a new URL gets a
  // site ID and an empty record.
  virtual PropagatedSiteRecord GetSiteStatus(UTF8Ref siteURL) = 0;
  // The version now lies at the location.
  virtual void SuccessfulSiteGather(std::uint32_t siteID, UTF8Ref text, std::uint32_t version,
                                    const ManyVersion& manyVersion, const FileLocation& location) = 0;
};

// The folders the listings are written to.
struct SiteListingFolders {
  FileLocation webRoot;
  FileLocation mirrorSitesRoot;
  FileLocation gatherCache;
  // Many-versions each site keeps serving.
  std::uint32_t versionsToServe = 7;
  // The action site's masthead, whose signers vouch for the revocation list
  // of computer certificates that a new version of the action site carries.
  FileLocation actionSiteMastheadFile;
};

// A new version of the master action site hands its revocation list of
// computer certificates to the process's revocation store before it is
// reported. A site's URL is the master action site's gather URL with the listing's
// site tag as its last path component. Marks go through a second connection
// with the same parameters, opened at the first listing, while the first
// holds the listings.
void PropagateNewSiteListings(DatabaseConnection& connection, const Masthead& masthead,
                              const SiteListingFolders& folders, PropagatedSiteRecords& records);
