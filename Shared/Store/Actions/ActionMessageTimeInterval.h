// The fixed list of durations an action's deadlines, retries and reapplication
// choose from, by interval code (0 "1 minute" to 20 "30 days"). Texts and
// durations outside the list map to code 0.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>

// The code of a display text such as "1 hour", matched byte for byte.
std::uint32_t IntervalCodeFromText(UTF8Ref text) noexcept;
// Microseconds; the duration of code 0 for a code outside the list.
std::int64_t IntervalCodeToDuration(std::uint32_t code) noexcept;
// The first code whose duration equals the given microseconds exactly.
std::uint32_t IntervalCodeFromDuration(std::int64_t microseconds) noexcept;
// The display text; that of code 0 for a code outside the list.
UTF8Ref IntervalCodeToText(std::uint32_t code) noexcept;
// The duration as relevance: "minute", " 2 * minute" ... "30 * day", a
// one-digit multiplier after a space. RequirementFailure for a code outside
// the list.
UTF8Ref IntervalCodeRelevance(std::uint32_t code);
