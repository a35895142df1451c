// The local time zone as the system reports it at the moment of the call: its
// standard bias and, where the zone keeps daylight saving time, the daylight
// bias and which of the two is in force. Nothing is cached, so a process that
// runs across a change of daylight saving time, or of TZ, stamps right.
#pragma once

#include "Shared/Portable/Dates/TimeZone.h"

#include <cstdint>
#include <string>

enum class TimeZoneState : std::uint32_t {
  Unknown = 0,  // the zone keeps no daylight saving time
  Standard = 1,
  Daylight = 2,
};

// Biases are minutes to add to local time to get UTC (the negated offset).
struct TimeZoneInformation {
  TimeZoneState state = TimeZoneState::Unknown;
  std::int32_t bias = 0;  // of standard time
  std::string standardName;
  bool hasStandardDate = false;  // the zone changes back to standard time in the year
  std::int32_t standardBias = 0;
  std::string daylightName;
  bool hasDaylightDate = false;  // the zone changes to daylight saving time in the year
  std::int32_t daylightBias = 0;
};

// The zone now. A time the system cannot convert raises Windows::Error.
TimeZoneInformation GetTimeZoneInfo();
// The zone as it is at an instant (microseconds since 1970 UTC).
TimeZoneInformation GetTimeZoneInfoAt(std::int64_t microsecondsSinceEpoch);

// The bias in force: the bias plus the daylight or standard bias, whichever
// the state names, when the zone has that change and its bias is not 0.
std::int32_t CurrentTimeZoneBias(const TimeZoneInformation& info) noexcept;
// Only the part that CurrentTimeZoneBias adds to the bias, else 0.
std::int32_t CurrentExtraBias(const TimeZoneInformation& info) noexcept;
bool ZoneObservesDaylightTime(const TimeZoneInformation& info) noexcept;

// The local offset from UTC now (positive east of UTC).
TimeZone GetLocalTimeZoneOffset();
// CurrentExtraBias of the zone now, in seconds.
std::int32_t CurrentExtraBiasSeconds();
