#include "Shared/Portable/Dates/DateTime.h"

#include "Shared/Portable/Dates/LocalTimeZone.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Platform/Clocks.h"

namespace {

constexpr std::int64_t secondsPerDay = 86400;
constexpr std::int64_t microsecondsPerSecond = 1000000;
constexpr std::int64_t dayNumberOf1970 = 719528;

// Division rounding towards minus infinity.
constexpr std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor) noexcept {
  const std::int64_t quotient = value / divisor;
  return (value % divisor < 0) ? quotient - 1 : quotient;
}

}  // namespace

DateTime::DateTime(std::int64_t microsecondsSinceEpoch, TimeZone z) {
  AddSeconds(FloorDivide(microsecondsSinceEpoch, microsecondsPerSecond));
  SetZone(z);
}

DateTime DateTime::NowUniversal() { return DateTime(GetCurrentUniversalTime(), TimeZone()); }

DateTime DateTime::NowLocal() { return DateTime(GetCurrentUniversalTime(), GetLocalTimeZoneOffset()); }

void DateTime::AddSeconds(std::int64_t seconds) {
  const std::int64_t days = FloorDivide(seconds, secondsPerDay);
  const std::int64_t remainder = seconds - days * secondsPerDay;
  date.AddDays(days);
  const std::int64_t secondsIntoDay = time.SecondsIntoDay() + remainder;
  if (secondsIntoDay >= secondsPerDay) {
    date.AddDays(1);
    time.SetSeconds(secondsIntoDay - secondsPerDay);
  } else {
    time.SetSeconds(secondsIntoDay);
  }
}

DateTime DateTime::PlusSeconds(std::int64_t seconds) const {
  DateTime result = *this;
  result.AddSeconds(seconds);
  return result;
}

void DateTime::SetZone(TimeZone z) {
  AddSeconds(std::int64_t{z.seconds} - zone.seconds);
  zone = z;
}

DateTime DateTime::InThisZone(const DateTime& other) const {
  DateTime moved = other;
  moved.SetZone(zone);
  return moved;
}

bool DateTime::Equals(const DateTime& other) const {
  const DateTime moved = InThisZone(other);
  return date == moved.date && time == moved.time;
}

bool DateTime::Compare(const DateTime& other) const {
  const DateTime moved = InThisZone(other);
  if (date == moved.date) return time.Compare(moved.time);
  return date.Compare(moved.date);
}

std::int64_t DateTime::DifferenceInSeconds(const DateTime& other) const {
  const DateTime moved = InThisZone(other);
  return (date.DayNumber() - moved.date.DayNumber()) * secondsPerDay + time.DifferenceInSeconds(moved.time);
}

std::int64_t DateTime::MicrosecondsSinceEpoch() const {
  // 64-bit microseconds reach about 292,000 years either side of 1970.
  std::int64_t dayMicroseconds = 0;
  std::int64_t result = 0;
  if (__builtin_mul_overflow(date.DayNumber() - dayNumberOf1970, secondsPerDay * microsecondsPerSecond,
                             &dayMicroseconds) ||
      __builtin_add_overflow(dayMicroseconds,
                             std::int64_t{time.SecondsIntoDay()} * microsecondsPerSecond - zone.microseconds,
                             &result))
    throw RequiredValueWouldOverflow();
  return result;
}

bool DateTime::IsValid() const noexcept { return date.IsValid() && time.IsValid(); }
