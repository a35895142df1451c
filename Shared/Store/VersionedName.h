// Names that carry a version after a double underscore ("Site__12"), as stored
// site names do. The last "__" separates the version; a name without one has
// version 0.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>

struct VersionedName {
  AutoUString<UTF8> Name;
  std::uint32_t Version = 0;
};

AutoUString<UTF8> FormatVersionedName(UTF8Ref name, std::uint32_t version);
// The text after the last "__" must be a decimal number: anything else, the
// empty text included, raises the errors of ParseUnsigned32.
VersionedName ParseVersionedName(UTF8Ref text);
// The name part of ParseVersionedName.
AutoUString<UTF8> StripSiteNameVersion(UTF8Ref siteName);
