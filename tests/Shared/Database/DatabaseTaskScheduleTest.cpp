#include "Shared/Database/DatabaseTaskSchedule.h"

#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DatabaseTaskScheduleTest, ParsesWeekdayHourAndMinute) {
  struct Case {
    const char* rule;
    std::uint32_t weekday, hour, minute;
  } cases[] = {
      {"Mon02:30", 1, 2, 30}, {"Sat 23:05", 6, 23, 5}, {"Wed 7 : 0", 3, 7, 0},
      {"fri08:00", 0, 8, 0},  // the weekday compares exactly: an unknown name is Sunday
      {"Mon25:99", 1, 25, 99}, {"Tue\t255:256", 2, 0, 1},  // modulo 255, no range check
  };
  for (const Case& c : cases) {
    const DatabaseTaskScheduleRule rule = ParseDatabaseTaskScheduleRule(UTF8Ref(std::string(c.rule)));
    EXPECT_EQ(rule.weekday, c.weekday) << c.rule;
    EXPECT_EQ(rule.hour, c.hour) << c.rule;
    EXPECT_EQ(rule.minute, c.minute) << c.rule;
    EXPECT_EQ(rule.reserved, 0) << c.rule;
  }
}

TEST(DatabaseTaskScheduleTest, RefusesMalformedRules) {
  for (const char* rule : {"Mon08", "Mon08:00:00", "Mon", "", "Mon :", "Mon08::"}) {
    try {
      ParseDatabaseTaskScheduleRule(UTF8Ref(std::string(rule)));
      ADD_FAILURE() << rule;
    } catch (const MalformedDatabaseTaskSchedule& error) {
      EXPECT_EQ(std::string(error.what()),
                std::string("Database task schedule rule '") + rule + "' is not well formed");
    }
  }
  EXPECT_THROW(ParseDatabaseTaskScheduleRule(UTF8Ref("Mon0x:00")), NotANumeral);
  EXPECT_THROW(ParseDatabaseTaskScheduleRule(UTF8Ref("Mon4294967296:00")), NumeralTooLarge);
}

TEST(DatabaseTaskScheduleTest, DueFromTheScheduledTimeForTwiceTheWindow) {
  const DatabaseTaskScheduleRule rule = ParseDatabaseTaskScheduleRule(UTF8Ref("Fri08:00"));
  const TimeZone zone(3600);
  const Date friday(18, 12, 2026);
  ASSERT_EQ(friday.DayOfWeek(), 5u);
  struct Case {
    Date date;
    TimeOfDay time;
    bool due;
  } cases[] = {
      {friday, TimeOfDay(7, 59, 59), false}, {friday, TimeOfDay(8, 0, 0), true},
      {friday, TimeOfDay(8, 9, 59), true},   {friday, TimeOfDay(8, 10, 0), false},
      {Date(11, 12, 2026), TimeOfDay(8, 0, 0), true}, {Date(17, 12, 2026), TimeOfDay(8, 0, 0), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rule.IsDue(DateTime(c.date, c.time, zone), 300), c.due)
        << c.date.day << " " << int(c.time.hour) << ":" << int(c.time.minute) << ":" << int(c.time.second);
  }
  const DatabaseTaskScheduleRule impossible = ParseDatabaseTaskScheduleRule(UTF8Ref("Fri25:99"));
  EXPECT_FALSE(impossible.IsDue(DateTime(friday, TimeOfDay(23, 59, 0), zone), 86400));
}

}  // namespace
