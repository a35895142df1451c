#include "Shared/Portable/Dates/CalendarTables.h"

namespace {

constexpr const char* monthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* monthNumbers[12] = {"01", "02", "03", "04", "05", "06",
                                          "07", "08", "09", "10", "11", "12"};
constexpr const char* dayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::uint32_t daysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr std::uint32_t monthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

std::uint32_t MonthIndex(std::uint32_t month) {
  if (month < 1 || month > 12) throw InvalidMonth();
  return month - 1;
}

UTF8Ref ThreeLetters(const char* name) noexcept { return UTF8Ref(name, name + 3); }

}  // namespace

UTF8Ref MonthName(std::uint32_t month) { return ThreeLetters(monthNames[MonthIndex(month)]); }

UTF8Ref MonthNumberText(std::uint32_t month) {
  const char* text = monthNumbers[MonthIndex(month)];
  return UTF8Ref(text, text + 2);
}

UTF8Ref DayOfWeekName(std::uint32_t dayOfWeek) {
  if (dayOfWeek > 6) throw InvalidDay();
  return ThreeLetters(dayNames[dayOfWeek]);
}

std::uint32_t DaysBeforeMonth(std::uint32_t month, bool leap) {
  const std::uint32_t index = MonthIndex(month);
  return daysBefore[index] + (leap && month > 2 ? 1 : 0);
}

std::uint32_t DaysInMonth(std::uint32_t month, bool leap) {
  const std::uint32_t index = MonthIndex(month);
  return monthLengths[index] + (leap && month == 2 ? 1 : 0);
}

std::uint32_t MonthFromDayOfYear(std::uint32_t dayIndex, bool leap) noexcept {
  // February 29 is index 59 of a leap year; from there on the common-year
  // table applies one day later.
  if (leap && dayIndex >= 59) --dayIndex;
  std::uint32_t month = 12;
  while (month > 1 && daysBefore[month - 1] > dayIndex) --month;
  return month;
}
