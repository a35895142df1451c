// Durations as text, such as "2 days, 03:00:00" or "-00:00:01.500", and back
// as signed 64-bit counts of microseconds. Texts of whole seconds written by
// FormatTimeInterval read back to the same value; a fraction of a second is
// summed in double arithmetic and may come back one microsecond lower.
#pragma once

#include "Shared/Portable/Text/FixedCapacityText.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>
#include <optional>

// ParsingFailure for a text outside the grammar, an empty one included;
// StackFull for a text of more than four numbers in a row. A value beyond the
// range of the result gives its largest or smallest value.
std::int64_t ParseTimeInterval(UTF8Ref text);
// Nothing when ParseTimeInterval raises any exception.
std::optional<std::int64_t> TryParseTimeInterval(UTF8Ref text);

// "[-][D day[s][, ]]HH:MM:SS[.mmm[uuu]]": the days part only when there are
// whole days, the clock only when something is left over, the fraction only
// when it is not zero. Every value fits.
FixedCapacityText<33> FormatTimeInterval(std::int64_t microseconds);
