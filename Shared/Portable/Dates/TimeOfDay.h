// A wall-clock time of day in whole seconds. Adding and subtracting wrap
// within the day without carrying into a date; DateTime carries. Arithmetic
// does not validate: check IsValid before trusting a time read from outside.
#pragma once

#include <cstdint>

struct TimeOfDay {
  std::uint8_t hour = 0;    // 0-23
  std::uint8_t minute = 0;  // 0-59
  std::uint8_t second = 0;  // 0-59

  TimeOfDay() = default;
  TimeOfDay(std::uint8_t h, std::uint8_t m, std::uint8_t s) noexcept : hour(h), minute(m), second(s) {}

  // hour × 3600 + minute × 60 + second.
  std::int32_t SecondsIntoDay() const noexcept;
  // Any number of seconds, taken modulo 86400 (negative values count back
  // from midnight).
  void SetSeconds(std::int64_t seconds) noexcept;
  void AddSeconds(std::int64_t seconds) noexcept;
  void SubtractSeconds(std::int64_t seconds) noexcept;

  bool operator==(const TimeOfDay&) const = default;
  // True when this time is earlier.
  bool Compare(const TimeOfDay& other) const noexcept;
  // This time minus the other, in seconds.
  std::int32_t DifferenceInSeconds(const TimeOfDay& other) const noexcept;

  bool IsValid() const noexcept;
};
