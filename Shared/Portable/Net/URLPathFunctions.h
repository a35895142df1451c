// Small operations on the path of a request target, as routing sees it.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

// The path without its first character when that is "/".
UTF8Ref StripLeadingSlash(UTF8Ref path) noexcept;
// A non-empty path that begins with "/".
bool IsAbsolutePath(UTF8Ref path) noexcept;
