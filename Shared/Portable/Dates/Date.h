// A day of the proleptic Gregorian calendar. Arithmetic goes through the day
// number (days since the start of year 0) and does not validate: check
// IsValid before trusting a date read from outside.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"

#include <cstdint>

// A day number whose date would fall before year 0 or after the last year an
// unsigned 32-bit year can hold.
class DayNumberOutOfRange : public DebuggableException {};

struct Date {
  std::uint8_t day = 1;     // 1-31
  std::uint32_t month = 1;  // 1-12
  std::uint32_t year = 1970;

  Date() = default;
  Date(std::uint8_t d, std::uint32_t m, std::uint32_t y) noexcept : day(d), month(m), year(y) {}

  // 719528 for 1 January 1970. Raises InvalidMonth for a month outside 1-12.
  std::int64_t DayNumber() const;
  // The inverse of DayNumber; raises DayNumberOutOfRange.
  void SetFromDayNumber(std::int64_t dayNumber);
  static Date FromDayNumber(std::int64_t dayNumber);
  void AddDays(std::int64_t days);

  // 0 Sunday to 6 Saturday.
  std::uint32_t DayOfWeek() const;

  bool operator==(const Date&) const = default;
  // True when this date is earlier.
  bool Compare(const Date& other) const noexcept;

  bool IsValid() const noexcept;
};
