#include "Shared/Portable/Dates/TimeOfDay.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(TimeOfDay, SecondsIntoTheDayBothWays) {
  struct Case {
    std::int64_t set;
    TimeOfDay time;
    std::int32_t secondsIntoDay;
  } cases[] = {
      {0, TimeOfDay(0, 0, 0), 0},           {86399, TimeOfDay(23, 59, 59), 86399},
      {86400, TimeOfDay(0, 0, 0), 0},       {3723, TimeOfDay(1, 2, 3), 3723},
      {-1, TimeOfDay(23, 59, 59), 86399},   {-86401, TimeOfDay(23, 59, 59), 86399},
      {86400 * 5 + 61, TimeOfDay(0, 1, 1), 61},
  };
  for (const auto& c : cases) {
    TimeOfDay t(9, 9, 9);
    t.SetSeconds(c.set);
    EXPECT_EQ(t, c.time) << c.set;
    EXPECT_EQ(t.SecondsIntoDay(), c.secondsIntoDay) << c.set;
  }
}

TEST(TimeOfDay, AddingAndSubtractingWrapWithinTheDay) {
  struct Case {
    TimeOfDay from;
    std::int64_t seconds;
    TimeOfDay to;
  } cases[] = {
      {TimeOfDay(23, 59, 30), 45, TimeOfDay(0, 0, 15)},
      {TimeOfDay(0, 0, 15), -45, TimeOfDay(23, 59, 30)},
      {TimeOfDay(12, 0, 0), 86400 * 3, TimeOfDay(12, 0, 0)},
      {TimeOfDay(12, 0, 0), INT64_MAX, TimeOfDay(3, 30, 7)},
      {TimeOfDay(12, 0, 0), INT64_MIN, TimeOfDay(20, 29, 52)},
  };
  for (const auto& c : cases) {
    TimeOfDay added = c.from;
    added.AddSeconds(c.seconds);
    EXPECT_EQ(added, c.to) << c.seconds;
    if (c.seconds == INT64_MIN) continue;  // has no negation
    TimeOfDay subtracted = c.from;
    subtracted.SubtractSeconds(-c.seconds);
    EXPECT_EQ(subtracted, c.to) << c.seconds;
  }
}

TEST(TimeOfDay, OrderDifferenceAndValidity) {
  EXPECT_TRUE(TimeOfDay(9, 59, 59).Compare(TimeOfDay(10, 0, 0)));
  EXPECT_TRUE(TimeOfDay(10, 0, 0).Compare(TimeOfDay(10, 0, 1)));
  EXPECT_FALSE(TimeOfDay(10, 0, 0).Compare(TimeOfDay(10, 0, 0)));
  EXPECT_EQ(TimeOfDay(10, 0, 0).DifferenceInSeconds(TimeOfDay(9, 58, 30)), 90);
  EXPECT_EQ(TimeOfDay(9, 58, 30).DifferenceInSeconds(TimeOfDay(10, 0, 0)), -90);

  EXPECT_TRUE(TimeOfDay(23, 59, 59).IsValid());
  EXPECT_FALSE(TimeOfDay(24, 0, 0).IsValid());
  EXPECT_FALSE(TimeOfDay(0, 60, 0).IsValid());
  EXPECT_FALSE(TimeOfDay(0, 0, 60).IsValid());
}

}  // namespace
