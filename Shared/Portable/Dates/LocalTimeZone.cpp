#include "Shared/Portable/Dates/LocalTimeZone.h"

#include "Shared/Portable/Dates/Date.h"
#include "Shared/Portable/Exceptions/WindowsError.h"
#include "Shared/Portable/Platform/Clocks.h"

#include <cerrno>
#include <ctime>
#include <optional>

namespace {

struct LocalReading {
  std::int32_t offsetSeconds = 0;  // east of UTC
  bool daylight = false;
  std::string name;
  std::uint32_t year = 0;
};

LocalReading ReadLocal(std::time_t t) {
  std::tm local{};
  errno = 0;
  if (localtime_r(&t, &local) == nullptr) ThrowWindowsError(Windows::Error(errno != 0 ? errno : EOVERFLOW));
  LocalReading reading;
  reading.offsetSeconds = static_cast<std::int32_t>(local.tm_gmtoff);
  reading.daylight = local.tm_isdst > 0;
  reading.name = local.tm_zone != nullptr ? local.tm_zone : "";
  reading.year = static_cast<std::uint32_t>(local.tm_year + 1900);
  return reading;
}

// Noon UTC on the 15th of a month, in the middle of that month's season.
std::time_t MiddleOfMonth(std::uint32_t month, std::uint32_t year) {
  constexpr std::int64_t dayNumberOf1970 = 719528;
  return static_cast<std::time_t>((Date(15, month, year).DayNumber() - dayNumberOf1970) * 86400 + 43200);
}

std::int32_t BiasMinutes(std::int32_t offsetSeconds) noexcept { return -offsetSeconds / 60; }

}  // namespace

TimeZoneInformation GetTimeZoneInfo() { return GetTimeZoneInfoAt(GetCurrentUniversalTime()); }

TimeZoneInformation GetTimeZoneInfoAt(std::int64_t microsecondsSinceEpoch) {
  // Picks up a changed TZ; the daylight state itself comes from the rules
  // that localtime_r applies to the moment asked for.
  tzset();
  std::int64_t seconds = microsecondsSinceEpoch / 1000000;
  if (microsecondsSinceEpoch % 1000000 < 0) --seconds;
  const LocalReading current = ReadLocal(static_cast<std::time_t>(seconds));

  // One of January and July lies in standard time, the other in daylight
  // saving time, in either hemisphere, when the zone keeps it.
  std::optional<LocalReading> standardTime;
  std::optional<LocalReading> daylightTime;
  (current.daylight ? daylightTime : standardTime) = current;
  for (std::uint32_t month : {1u, 7u}) {
    LocalReading probe = ReadLocal(MiddleOfMonth(month, current.year));
    auto& slot = probe.daylight ? daylightTime : standardTime;
    if (!slot) slot = std::move(probe);
  }

  TimeZoneInformation info;
  if (standardTime && daylightTime) {
    // The reading at the instant gives the bias in force, so CurrentTimeZoneBias
    // always agrees with the offset the system gives for that instant.
    info.state = current.daylight ? TimeZoneState::Daylight : TimeZoneState::Standard;
    info.bias = BiasMinutes(standardTime->offsetSeconds);
    info.standardName = standardTime->name;
    info.hasStandardDate = true;
    info.daylightName = daylightTime->name;
    info.hasDaylightDate = true;
    info.daylightBias = BiasMinutes(daylightTime->offsetSeconds) - info.bias;
  } else {
    // No daylight saving time this year, or it lasts all year: the offset then
    // is the zone's only one.
    info.bias = BiasMinutes(current.offsetSeconds);
    info.standardName = current.name;
  }
  return info;
}

std::int32_t CurrentExtraBias(const TimeZoneInformation& info) noexcept {
  if (info.state == TimeZoneState::Daylight && info.hasDaylightDate && info.daylightBias != 0)
    return info.daylightBias;
  if (info.state == TimeZoneState::Standard && info.hasStandardDate && info.standardBias != 0)
    return info.standardBias;
  return 0;
}

std::int32_t CurrentTimeZoneBias(const TimeZoneInformation& info) noexcept {
  return info.bias + CurrentExtraBias(info);
}

bool ZoneObservesDaylightTime(const TimeZoneInformation& info) noexcept {
  return info.state != TimeZoneState::Unknown && info.hasDaylightDate && info.daylightBias != 0;
}

TimeZone GetLocalTimeZoneOffset() { return TimeZone(-60 * CurrentTimeZoneBias(GetTimeZoneInfo())); }

std::int32_t CurrentExtraBiasSeconds() { return 60 * CurrentExtraBias(GetTimeZoneInfo()); }
