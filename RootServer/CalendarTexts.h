// The month texts as tables of twelve, January first: the index is the month
// number minus one. Filled once, on first use, from the calendar's own names,
// so both spellings always agree.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <array>

// "Jan" to "Dec".
const std::array<UTF8Ref, 12>& MonthAbbreviations();
// "01" to "12".
const std::array<UTF8Ref, 12>& MonthNumberTexts();
