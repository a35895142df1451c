#include "Shared/Portable/Dates/DateFormatting.h"

#include "Shared/Portable/Dates/CalendarTables.h"
#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Text/TextExceptions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

DateTime At(std::uint32_t year, std::uint32_t month, std::uint8_t day, std::uint8_t hour, std::uint8_t minute,
            std::uint8_t second, std::int32_t zoneSeconds) {
  return DateTime(Date(day, month, year), TimeOfDay(hour, minute, second), TimeZone(zoneSeconds));
}

TEST(DateFormatting, EveryForm) {
  const DateTime epoch;
  const DateTime t = At(2026, 12, 16, 9, 5, 3, -19800);
  struct Case {
    std::string actual;
    const char* expected;
  } cases[] = {
      {std::string(FormatTimeOfDay(t.time).View()), "09:05:03"},
      {std::string(FormatDate(t.date).View()), "Wed, 16 Dec 2026"},
      {std::string(FormatDateTime(t).View()), "Wed, 16 Dec 2026 09:05:03 -0530"},
      {std::string(FormatDateISO(t.date).View()), "2026-12-16"},
      {std::string(FormatDateTimeISO(t).View()), "2026-12-16T09:05:03-0530"},
      {std::string(FormatDateTimeSpaced(t).View()), "2026-12-16 09:05:03"},
      {std::string(FormatDateTime(epoch).View()), "Thu, 01 Jan 1970 00:00:00 +0000"},
      {std::string(FormatDateTimeISO(epoch).View()), "1970-01-01T00:00:00+0000"},
      {std::string(FormatDateTimeMicroseconds(0, TimeZone()).View()), "Thu, 01 Jan 1970 00:00:00 +0000"},
      {std::string(FormatDateTimeMicroseconds(1546336800000000, TimeZone(3600)).View()),
       "Tue, 01 Jan 2019 11:00:00 +0100"},
      // Years below 1000 keep four digits.
      {std::string(FormatDate(Date(5, 3, 7)).View()), "Mon, 05 Mar 0007"},
      {std::string(FormatDateISO(Date(5, 3, 7)).View()), "0007-03-05"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(DateFormatting, ZoneSignHoursAndMinutes) {
  struct Case {
    std::int32_t seconds;
    const char* zone;
  } cases[] = {
      {0, "+0000"},      {-19800, "-0530"}, {19800, "+0530"},  {-28800, "-0800"},
      {3600, "+0100"},   {45900, "+1245"},  {-59, "-0000"},    {-34200, "-0930"},
      {50430, "+1400"},  // seconds beyond whole minutes are dropped
  };
  for (const auto& c : cases) {
    DateTime t;
    t.zone = TimeZone(c.seconds);
    const std::string full(FormatDateTime(t).View());
    EXPECT_EQ(full.substr(full.size() - 5), c.zone) << c.seconds;
    const std::string iso(FormatDateTimeISO(t).View());
    EXPECT_EQ(iso.substr(iso.size() - 5), c.zone) << c.seconds;
  }
}

TEST(DateFormatting, ValuesTooWideForTheirFormsRaise) {
  // The year's digits do not fit.
  EXPECT_THROW(FormatDate(Date(1, 1, 10000)), ConstDataCapacityExceeded);
  EXPECT_THROW(FormatDateTime(At(10000, 1, 1, 0, 0, 0, 0)), ConstDataCapacityExceeded);
  EXPECT_THROW(FormatDateISO(Date(1, 1, 12345)), ConstDataCapacityExceeded);
  // The text is full when a separator comes.
  EXPECT_THROW(FormatDateISO(Date(1, 1, 1234567)), DataOverflow);
  EXPECT_THROW(FormatDateTimeSpaced(At(1234567890, 1, 1, 0, 0, 0, 0)), DataOverflow);
  // A zone of more than 99 hours.
  EXPECT_THROW(FormatDateTime(At(2000, 1, 1, 0, 0, 0, 360000)), ConstDataCapacityExceeded);

  EXPECT_THROW(FormatDate(Date(1, 13, 2000)), InvalidMonth);
  EXPECT_THROW(FormatDateISO(Date(1, 0, 2000)), InvalidMonth);
  EXPECT_THROW(FormatDateTime(At(2000, 13, 1, 0, 0, 0, 0)), InvalidMonth);
}

}  // namespace
