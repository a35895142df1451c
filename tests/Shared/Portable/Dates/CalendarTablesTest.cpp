#include "Shared/Portable/Dates/CalendarTables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CalendarTables, NamesAndNumbersOfEveryMonthAndWeekday) {
  const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (std::uint32_t m = 1; m <= 12; ++m) {
    EXPECT_EQ(MonthName(m).View(), months[m - 1]);
    const std::string number = (m < 10 ? "0" : "") + std::to_string(m);
    EXPECT_EQ(MonthNumberText(m).View(), number);
  }
  const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  for (std::uint32_t d = 0; d <= 6; ++d) EXPECT_EQ(DayOfWeekName(d).View(), days[d]);
}

TEST(CalendarTables, OutOfRangeMonthsAndWeekdaysRaise) {
  FixedCapacityText<8> text;
  for (std::uint32_t m : {0u, 13u, 0xFFFFFFFFu}) {
    EXPECT_THROW(MonthName(m), InvalidMonth) << m;
    EXPECT_THROW(MonthName(m, text), InvalidMonth) << m;
    EXPECT_THROW(MonthNumberText(m), InvalidMonth) << m;
    EXPECT_THROW(DaysBeforeMonth(m, false), InvalidMonth) << m;
    EXPECT_THROW(DaysInMonth(m, true), InvalidMonth) << m;
  }
  EXPECT_THROW(DayOfWeekName(7), InvalidDay);
  EXPECT_THROW(DayOfWeekName(7, text), InvalidDay);
  EXPECT_TRUE(text.Empty());
}

TEST(CalendarTables, AppendedNamesAreCutAtTheEndOfTheText) {
  FixedCapacityText<5> text = FixedCapacityText<5>::From(UTF8Ref("ab"));
  MonthName(12, text);
  EXPECT_EQ(text.View(), "abDec");
  FixedCapacityText<4> shorter = FixedCapacityText<4>::From(UTF8Ref("ab"));
  DayOfWeekName(3, shorter);
  EXPECT_EQ(shorter.View(), "abWe");
  MonthName(1, shorter);
  EXPECT_EQ(shorter.View(), "abWe");
}

TEST(CalendarTables, LeapYears) {
  struct Case {
    std::uint32_t year;
    bool leap;
  } cases[] = {{0, true}, {1900, false}, {1970, false}, {1996, true}, {2000, true},
               {2023, false}, {2024, true}, {2100, false}, {2400, true}};
  for (const auto& c : cases) EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
}

TEST(CalendarTables, MonthLengthsAndDaysBeforeAgreeWithEveryDayOfTheYear) {
  for (bool leap : {false, true}) {
    EXPECT_EQ(DaysInMonth(2, leap), leap ? 29u : 28u);
    EXPECT_EQ(DaysBeforeMonth(3, leap), leap ? 60u : 59u);
    std::uint32_t dayIndex = 0;
    for (std::uint32_t m = 1; m <= 12; ++m) {
      EXPECT_EQ(DaysBeforeMonth(m, leap), dayIndex) << m << " leap " << leap;
      for (std::uint32_t d = 0; d < DaysInMonth(m, leap); ++d, ++dayIndex)
        ASSERT_EQ(MonthFromDayOfYear(dayIndex, leap), m) << dayIndex << " leap " << leap;
    }
    EXPECT_EQ(dayIndex, leap ? 366u : 365u);
    EXPECT_EQ(MonthFromDayOfYear(400, leap), 12u);
  }
}

}  // namespace
