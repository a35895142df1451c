#include "Shared/Portable/Dates/Date.h"

#include "Shared/Portable/Dates/CalendarTables.h"

#include <limits>
#include <tuple>

namespace {

// The day number of 1 January of a year.
constexpr std::int64_t YearStart(std::int64_t year) noexcept {
  if (year == 0) return 0;
  const std::int64_t before = year - 1;
  return 365 * year + before / 400 + before / 4 - before / 100 + 1;
}

constexpr std::int64_t lastYear = std::numeric_limits<std::uint32_t>::max();
constexpr std::int64_t daysIn400Years = 146097;

}  // namespace

std::int64_t Date::DayNumber() const {
  return YearStart(year) + DaysBeforeMonth(month, IsLeapYear(year)) + std::int64_t{day} - 1;
}

void Date::SetFromDayNumber(std::int64_t dayNumber) {
  if (dayNumber < 0 || dayNumber >= YearStart(lastYear + 1)) throw DayNumberOutOfRange();
  // The estimate is at most a year off; step to the year that holds the day.
  std::int64_t y = dayNumber * 400 / daysIn400Years;
  while (y > 0 && YearStart(y) > dayNumber) --y;
  while (YearStart(y + 1) <= dayNumber) ++y;
  const auto dayIndex = static_cast<std::uint32_t>(dayNumber - YearStart(y));
  const bool leap = IsLeapYear(static_cast<std::uint32_t>(y));
  year = static_cast<std::uint32_t>(y);
  month = MonthFromDayOfYear(dayIndex, leap);
  day = static_cast<std::uint8_t>(dayIndex - DaysBeforeMonth(month, leap) + 1);
}

Date Date::FromDayNumber(std::int64_t dayNumber) {
  Date date;
  date.SetFromDayNumber(dayNumber);
  return date;
}

void Date::AddDays(std::int64_t days) {
  std::int64_t dayNumber = 0;
  if (__builtin_add_overflow(DayNumber(), days, &dayNumber)) throw DayNumberOutOfRange();
  SetFromDayNumber(dayNumber);
}

std::uint32_t Date::DayOfWeek() const { return static_cast<std::uint32_t>((DayNumber() + 6) % 7); }

bool Date::Compare(const Date& other) const noexcept {
  return std::tie(year, month, day) < std::tie(other.year, other.month, other.day);
}

bool Date::IsValid() const noexcept {
  return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(month, IsLeapYear(year));
}
