#include "Shared/Portable/Dates/Date.h"

#include "Shared/Portable/Dates/CalendarTables.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

namespace {

// The standard library's civil calendar, as an independent reckoning.
std::int64_t DaysSince1970(const Date& d) {
  namespace c = std::chrono;
  const c::year_month_day ymd{c::year(static_cast<int>(d.year)), c::month(d.month), c::day(d.day)};
  return c::sys_days(ymd).time_since_epoch().count();
}

TEST(Date, DayNumbersOfKnownDates) {
  struct Case {
    Date date;
    std::int64_t dayNumber;
  } cases[] = {
      {Date(1, 1, 0), 0},          {Date(31, 12, 0), 365},       {Date(1, 1, 1), 366},
      {Date(1, 1, 1970), 719528},  {Date(2, 1, 1970), 719529},   {Date(31, 12, 1969), 719527},
      {Date(1, 3, 1900), 694020},  {Date(29, 2, 2000), 730544},  {Date(1, 3, 2100), 767069},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.date.DayNumber(), c.dayNumber) << c.date.year << "-" << c.date.month << "-" << int{c.date.day};
    EXPECT_EQ(Date::FromDayNumber(c.dayNumber), c.date) << c.dayNumber;
  }
  EXPECT_EQ(Date().DayNumber(), 719528);
}

// Every day from 1 January 1899 to 31 December 2101 (the centuries 1900, 2000
// and 2100 with their different leap rules): the day number agrees with the
// standard library's calendar, the date comes back from it, and the weekday
// and validity hold.
TEST(Date, RoundTripsEveryDayAcrossThreeCenturyYears) {
  const std::int64_t first = Date(1, 1, 1899).DayNumber();
  const std::int64_t last = Date(31, 12, 2101).DayNumber();
  Date previous = Date::FromDayNumber(first - 1);
  for (std::int64_t n = first; n <= last; ++n) {
    const Date d = Date::FromDayNumber(n);
    ASSERT_TRUE(d.IsValid()) << n;
    ASSERT_EQ(d.DayNumber(), n);
    ASSERT_EQ(DaysSince1970(d), n - 719528) << n;
    ASSERT_TRUE(previous.Compare(d)) << n;
    const auto weekday = std::chrono::weekday(std::chrono::sys_days(std::chrono::days(n - 719528)));
    ASSERT_EQ(d.DayOfWeek(), weekday.c_encoding()) << n;
    previous = d;
  }
}

TEST(Date, AddingDaysCrossesMonthsYearsAndLeapDays) {
  struct Case {
    Date from;
    std::int64_t days;
    Date to;
  } cases[] = {
      {Date(28, 2, 1900), 1, Date(1, 3, 1900)},   {Date(28, 2, 2000), 1, Date(29, 2, 2000)},
      {Date(28, 2, 2100), 1, Date(1, 3, 2100)},   {Date(31, 12, 1999), 1, Date(1, 1, 2000)},
      {Date(1, 1, 2000), -1, Date(31, 12, 1999)}, {Date(1, 3, 2024), -1, Date(29, 2, 2024)},
      {Date(1, 1, 1970), 36525, Date(1, 1, 2070)}, {Date(15, 6, 2020), 0, Date(15, 6, 2020)},
  };
  for (const auto& c : cases) {
    Date d = c.from;
    d.AddDays(c.days);
    EXPECT_EQ(d, c.to) << c.from.year << "-" << c.from.month << "-" << int{c.from.day} << " + " << c.days;
  }
}

TEST(Date, WeekdaysStartOnSunday) {
  EXPECT_EQ(Date(1, 1, 1970).DayOfWeek(), 4u);  // Thursday
  EXPECT_EQ(Date(1, 1, 2000).DayOfWeek(), 6u);  // Saturday
  EXPECT_EQ(Date(1, 1, 2019).DayOfWeek(), 2u);  // Tuesday
  EXPECT_EQ(Date(7, 3, 2021).DayOfWeek(), 0u);  // Sunday
}

TEST(Date, OrderIsYearThenMonthThenDay) {
  EXPECT_TRUE(Date(31, 12, 1999).Compare(Date(1, 1, 2000)));
  EXPECT_TRUE(Date(30, 1, 2000).Compare(Date(1, 2, 2000)));
  EXPECT_TRUE(Date(1, 2, 2000).Compare(Date(2, 2, 2000)));
  EXPECT_FALSE(Date(1, 2, 2000).Compare(Date(1, 2, 2000)));
  EXPECT_FALSE(Date(1, 1, 2001).Compare(Date(31, 12, 2000)));
  EXPECT_NE(Date(1, 2, 2000), Date(2, 1, 2000));
}

TEST(Date, Validity) {
  struct Case {
    Date date;
    bool valid;
  } cases[] = {
      {Date(29, 2, 2000), true},  {Date(29, 2, 1900), false}, {Date(29, 2, 2024), true},
      {Date(29, 2, 2023), false}, {Date(31, 4, 2020), false}, {Date(30, 4, 2020), true},
      {Date(31, 12, 2020), true}, {Date(0, 1, 2020), false},  {Date(1, 0, 2020), false},
      {Date(1, 13, 2020), false}, {Date(32, 1, 2020), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.date.IsValid(), c.valid) << c.date.year << "-" << c.date.month << "-" << int{c.date.day};
}

TEST(Date, DayNumbersOutsideTheYearsRaise) {
  EXPECT_THROW(Date::FromDayNumber(-1), DayNumberOutOfRange);
  const Date lastDay(31, 12, 0xFFFFFFFFu);
  EXPECT_EQ(Date::FromDayNumber(lastDay.DayNumber()), lastDay);
  EXPECT_THROW(Date::FromDayNumber(lastDay.DayNumber() + 1), DayNumberOutOfRange);
  Date d(1, 1, 0);
  EXPECT_THROW(d.AddDays(-1), DayNumberOutOfRange);
  EXPECT_THROW(d.AddDays(INT64_MAX), DayNumberOutOfRange);
  EXPECT_THROW(Date(1, 13, 2000).DayNumber(), InvalidMonth);
}

}  // namespace
