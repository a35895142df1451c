// The versions and time of one file of an exported site, as its entry of the
// signed file list carries them, and the map of such records by file name
// that an export hands to the publication of the site's version.
#pragma once

#include "Shared/Portable/MIME/ManyVersion.h"

#include <cstdint>
#include <map>
#include <string>

struct FileVersionRecord {
  // The versions at which the file's content was created.
  ManyVersion creationVersions;
  // The versions at which the file's content last changed.
  ManyVersion modificationVersions;
  // Microseconds since 1970-01-01 UTC.
  std::int64_t modified = 0;
};

// Keyed by file name, ordered bytewise.
using FileVersionMap = std::map<std::string, FileVersionRecord>;
