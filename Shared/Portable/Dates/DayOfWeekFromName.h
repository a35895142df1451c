// The weekday of a three-letter English name as DayOfWeekName writes it
// ("Sun" to "Sat", exact case). Any other text gives 0, Sunday's number, so a
// caller that must tell a bad name from Sunday checks the name itself.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>

std::uint32_t DayOfWeekFromName(UTF8Ref name) noexcept;
