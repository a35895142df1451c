#include "Shared/Portable/Dates/TimeOfDay.h"

#include <tuple>

namespace {
constexpr std::int64_t secondsPerDay = 86400;
}  // namespace

std::int32_t TimeOfDay::SecondsIntoDay() const noexcept { return hour * 3600 + minute * 60 + second; }

void TimeOfDay::SetSeconds(std::int64_t seconds) noexcept {
  std::int64_t s = seconds % secondsPerDay;
  if (s < 0) s += secondsPerDay;
  hour = static_cast<std::uint8_t>(s / 3600);
  minute = static_cast<std::uint8_t>(s / 60 % 60);
  second = static_cast<std::uint8_t>(s % 60);
}

void TimeOfDay::AddSeconds(std::int64_t seconds) noexcept {
  // Reduced first so that the sum cannot overflow.
  SetSeconds(SecondsIntoDay() + seconds % secondsPerDay);
}

void TimeOfDay::SubtractSeconds(std::int64_t seconds) noexcept {
  SetSeconds(SecondsIntoDay() - seconds % secondsPerDay);
}

bool TimeOfDay::Compare(const TimeOfDay& other) const noexcept {
  return std::tie(hour, minute, second) < std::tie(other.hour, other.minute, other.second);
}

std::int32_t TimeOfDay::DifferenceInSeconds(const TimeOfDay& other) const noexcept {
  return SecondsIntoDay() - other.SecondsIntoDay();
}

bool TimeOfDay::IsValid() const noexcept { return hour <= 23 && minute <= 59 && second <= 59; }
