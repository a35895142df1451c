// The "Source Release Date" field of stored content: written as month, day
// and year ("3/7/2004"); read in that form or as "07 Mar 2004" (the day may
// have one digit). A text in neither form gives no date.
#pragma once

#include "Shared/Portable/Dates/Date.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <optional>

std::optional<Date> ParseSourceReleaseDate(UTF8Ref text);
AutoUString<UTF8> FormatSourceReleaseDate(const Date& date);
