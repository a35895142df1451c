// The Gregorian calendar's tables: month and weekday names, month lengths and
// the days before each month. Months run 1-12 and weekdays 0-6 from Sunday; a
// month outside 1-12 raises InvalidMonth, a weekday above 6 InvalidDay.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/FixedCapacityText.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstddef>
#include <cstdint>

class InvalidMonth : public DebuggableException {};
class InvalidDay : public DebuggableException {};

// Divisible by 4 and not by 100, or divisible by 400 (year 0 is a leap year).
constexpr bool IsLeapYear(std::uint32_t year) noexcept {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// "Jan" to "Dec".
UTF8Ref MonthName(std::uint32_t month);
// "01" to "12".
UTF8Ref MonthNumberText(std::uint32_t month);
// "Sun" to "Sat".
UTF8Ref DayOfWeekName(std::uint32_t dayOfWeek);

// Appends as much of the name as the text has room for.
template <std::size_t N>
void MonthName(std::uint32_t month, FixedCapacityText<N>& text);
template <std::size_t N>
void DayOfWeekName(std::uint32_t dayOfWeek, FixedCapacityText<N>& text);

// Days of the year before the first of the month; February 29 counts in a leap year.
std::uint32_t DaysBeforeMonth(std::uint32_t month, bool leap);
std::uint32_t DaysInMonth(std::uint32_t month, bool leap);
// The month holding the day of the year counted from 0 (January 1). Indexes
// past the year's end give 12.
std::uint32_t MonthFromDayOfYear(std::uint32_t dayIndex, bool leap) noexcept;

namespace CalendarTablesDetail {
template <std::size_t N>
void AppendTruncating(UTF8Ref piece, FixedCapacityText<N>& text) {
  const std::size_t room = N - text.Length();
  const std::size_t n = piece.Length() < room ? piece.Length() : room;
  text.Append(UTF8Ref(piece.begin, piece.begin + n));
}
}  // namespace CalendarTablesDetail

template <std::size_t N>
void MonthName(std::uint32_t month, FixedCapacityText<N>& text) {
  CalendarTablesDetail::AppendTruncating(MonthName(month), text);
}

template <std::size_t N>
void DayOfWeekName(std::uint32_t dayOfWeek, FixedCapacityText<N>& text) {
  CalendarTablesDetail::AppendTruncating(DayOfWeekName(dayOfWeek), text);
}
