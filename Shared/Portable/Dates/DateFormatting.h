// The fixed text forms of dates and times used in HTTP headers, logs and
// documents, written without allocating. A zone is written as a sign and four
// digits ("+0000", "-0530"). An invalid month raises InvalidMonth; a value too
// wide for the form raises DataOverflow or ConstDataCapacityExceeded.
#pragma once

#include "Shared/Portable/Text/FixedCapacityText.h"

#include <cstdint>

struct Date;
struct DateTime;
struct TimeOfDay;
struct TimeZone;

// "09:05:03"
FixedCapacityText<8> FormatTimeOfDay(const TimeOfDay& time);
// "Thu, 01 Jan 1970"
FixedCapacityText<16> FormatDate(const Date& date);
// "Thu, 01 Jan 1970 00:00:00 +0000"
FixedCapacityText<31> FormatDateTime(const DateTime& dateTime);
// "1970-01-01"
FixedCapacityText<10> FormatDateISO(const Date& date);
// "1970-01-01T00:00:00+0000"
FixedCapacityText<25> FormatDateTimeISO(const DateTime& dateTime);
// "1970-01-01 00:00:00", without the zone.
FixedCapacityText<19> FormatDateTimeSpaced(const DateTime& dateTime);
// FormatDateTime of the instant read in the zone.
FixedCapacityText<31> FormatDateTimeMicroseconds(std::int64_t microsecondsSinceEpoch, const TimeZone& zone);
