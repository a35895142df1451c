// Points in time and calendar dates in the XML Schema text forms
// ('2021-03-04T05:06:07.5+01:00', '2021-03-04'). The readers take fields at
// fixed byte positions and compute rather than validate: separators are not
// looked at and a day past the month's end counts into the next month.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>

struct Date;

// The text begins with "-": years before year 0 are not read.
class InvalidDateTimeNegativeYear : public DebuggableException {};
// The text is too short for its form, or its month is not 1 to 12.
class InvalidDateTimeString : public DebuggableException {};

// Microseconds since 1970-01-01 00:00:00 UTC. A text without a zone, or with
// a zone in a form other than "Z" or "+hh:mm"/"-hh:mm", is read as local
// time with the offset the machine's zone has at the moment of the call. A
// field that is not a numeral raises NotANumeral or NumeralTooLarge.
std::int64_t ParseXMLDateTime(UTF8Ref text);

// 'YYYY-MM-DD', the year padded to at least four digits.
AutoUString<UTF8> FormatXMLDate(const Date& date);
// Reads the first ten bytes only; the month is not checked, so check
// Date::IsValid before computing with the result.
Date ParseXMLDate(UTF8Ref text);
