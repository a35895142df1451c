// The gather service's state of every gathered site, kept across restarts in
// an XML file. Reading never raises: a missing file gives no state, and a
// damaged one (a wrong root, a repeated site, a bad time, a committed location
// outside the storage folder) resets everything, the epoch included.
#pragma once

#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/MIME/ManyVersion.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <map>

// Raised inside ReadGatherState for a file it cannot take; never leaves it.
class MalformedFile : public DebuggableException {};

enum class GatherStatus { Pending, Error, Complete };

struct SiteGatherState {
  FileLocation committedLocation;
  std::uint32_t committedVersion = 0;
  ManyVersion committedManyVersion;
  std::uint32_t manyVersionChecksum = 0;
  std::uint32_t expectedVersion = 0;
  GatherStatus status = GatherStatus::Pending;
  // Microseconds since 1970-01-01 UTC.
  std::int64_t lastRequestedTime = 0;
  AutoUString<UTF8> message;
};

// Keyed by site ID, written in ascending order.
using GatherStateMap = std::map<std::uint32_t, SiteGatherState>;

// Adds the file's sites to the map and sets the epoch; a site the map holds
// already counts as a damaged file. A site that was still pending
// comes back as an error so that it is gathered again. A non-empty committed
// location must lie inside storageFolder (an empty storageFolder checks
// nothing).
void ReadGatherState(const FileLocation& file, GatherStateMap& state, DateTime& actionSiteEpoch,
                     const FileLocation& storageFolder = FileLocation());

// Replaces the file with the whole state: lines broken by CR LF, no break at
// the end. Readers see the old file or the new one, never a part.
void WriteGatherState(const FileLocation& file, const GatherStateMap& state, const DateTime& actionSiteEpoch);
