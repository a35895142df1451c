// The charset parameter of a content-type value, as the REST API examines it,
// and the charset label of served files. The patterns match case-sensitively
// anywhere in the value, so "charset=utf-8" in lower case is not UTF-8 here.
#pragma once

#include "Shared/Portable/Regex/URegex.h"
#include "Shared/Portable/Text/FixedCapacityText.h"

#include <string_view>

// ";" then "charset" and "=", with any blanks between them.
inline constexpr std::string_view CharsetParameterPatternText = ";\\s*charset\\s*=";
// A charset parameter naming UTF-8, quoted or not, that is the last parameter
// or is followed by ";".
inline constexpr std::string_view UTF8CharsetValuePatternText = "\\s*(UTF-8|\"UTF-8\")\\s*(;|$)";

// The compiled patterns, each wrapped in ".*" so that Matches tests the whole
// value. A URegex keeps the state of its last match, so every thread has its
// own copy, compiled on the thread's first use.
URegex& CharsetParameterPattern();
URegex& UTF8CharsetPattern();

// The charset name given with files that the server serves as UTF-8.
const FixedCapacityText<48>& UTF8CharsetLabel() noexcept;
