// Where the mirror copy of one gathered version of a site lies: a child of
// the mirror directory named from the site ID, the site version and, for
// replicated versions, the checksum of the version vector.
#pragma once

#include "Shared/Portable/Files/FileLocation.h"

#include <cstdint>

class ManyVersion;

// "hestralmirror_<site>_<version>" for an empty version vector, otherwise
// "manymirror_<site>_<version>_<checksum>".
FileLocation MirrorSiteLocation(const FileLocation& directory, std::uint64_t siteID, std::uint32_t siteVersion,
                                const ManyVersion& versionVector);
