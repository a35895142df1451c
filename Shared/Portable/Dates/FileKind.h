// The kind of a site file from its name's extension: 1 to 9 for the known
// extensions, 13 for anything else (10 to 12 are never produced). Pass the
// name from its last "." on, or the whole name when it has none.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>

// Kind 3 marks a content file.
std::uint32_t FileKindOfExtension(UTF8Ref extension) noexcept;
