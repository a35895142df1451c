#include "Shared/Portable/Tasks/RetrySchedule.h"

#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr std::int64_t Second = 1000000;
constexpr std::int64_t T = 1700000000 * Second;
// Enough draws that a wrong range shows.
constexpr int Draws = 300;

class RetryScheduleTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }
};

TEST_F(RetryScheduleTest, RegularIntervalIsJitteredDownByUpToASixteenth) {
  for (int i = 0; i < Draws; ++i) {
    const RetrySchedule schedule(10 * Second, 100 * Second, 60 * Second, T, T);
    EXPECT_FALSE(schedule.Failing());
    EXPECT_GT(schedule.DueTime(), T + 56250000);
    EXPECT_LE(schedule.DueTime(), T + 60 * Second);
  }
}

TEST_F(RetryScheduleTest, CreatedFailingWaitsTheFirstBackOff) {
  for (int i = 0; i < Draws; ++i) {
    const RetrySchedule schedule(10 * Second, 100 * Second, 60 * Second, T, T - 1);
    EXPECT_TRUE(schedule.Failing());
    EXPECT_GE(schedule.DueTime(), T + 10 * Second);
    EXPECT_LT(schedule.DueTime(), T + 15 * Second);
  }
}

TEST_F(RetryScheduleTest, FailuresBackOffBetweenMinimumAndMaximum) {
  const struct Case {
    const char* label;
    std::int64_t minimum, maximum;
    std::int64_t previousGap;  // from the previous failure; 0: the previous attempt succeeded
    double low, high;          // seconds: the wait lies in [low, high), or is low when both are equal
  } cases[] = {
      {"first failure", 10, 100, 0, 10, 15},
      {"first failure, maximum close to minimum", 10, 12, 0, 10, 12},
      {"a quarter to three quarters more than the gap", 10, 100, 12, 15, 21},
      {"capped by the maximum", 10, 100, 70, 87, 100},
      {"beyond the maximum", 10, 100, 200, 100, 100},
      {"never below the minimum", 10, 100, 2, 10, 10},
      {"range raised to the minimum", 10, 100, 7, 10, 12.25},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < Draws; ++i) {
      RetrySchedule schedule(c.minimum * Second, c.maximum * Second, 60 * Second, T, T);
      std::int64_t now = T + Second;
      if (c.previousGap != 0) {
        schedule.OnFailure(now);
        now += c.previousGap * Second;
      }
      schedule.OnFailure(now);
      ASSERT_EQ(schedule.LastAttempt(), now) << c.label;
      EXPECT_TRUE(schedule.Failing());
      const std::int64_t wait = schedule.DueTime() - now;
      const auto low = static_cast<std::int64_t>(c.low * Second);
      const auto high = static_cast<std::int64_t>(c.high * Second);
      if (low == high) {
        ASSERT_EQ(wait, low) << c.label;
      } else {
        ASSERT_GE(wait, low) << c.label;
        ASSERT_LT(wait, high) << c.label;
      }
    }
  }
}

TEST_F(RetryScheduleTest, SuccessReturnsToTheRegularInterval) {
  RetrySchedule schedule(10 * Second, 100 * Second, 60 * Second, T, T);
  schedule.OnFailure(T + 5 * Second);
  schedule.OnSuccess(T + 20 * Second);
  EXPECT_FALSE(schedule.Failing());
  EXPECT_EQ(schedule.LastAttempt(), T + 20 * Second);
  EXPECT_EQ(schedule.LastSuccess(), T + 20 * Second);
  EXPECT_GT(schedule.DueTime(), T + 76250000);
  EXPECT_LE(schedule.DueTime(), T + 80 * Second);
}

TEST_F(RetryScheduleTest, ReportsOlderThanTheLastAttemptChangeLittle) {
  RetrySchedule schedule(10 * Second, 100 * Second, 60 * Second, T, T - 50 * Second);
  const std::int64_t due = schedule.DueTime();
  schedule.OnFailure(T - Second);
  EXPECT_EQ(schedule.LastAttempt(), T);
  EXPECT_EQ(schedule.DueTime(), due);

  // Only the success time moves, and only forward.
  schedule.OnSuccess(T - 10 * Second);
  EXPECT_EQ(schedule.LastSuccess(), T - 10 * Second);
  EXPECT_EQ(schedule.LastAttempt(), T);
  EXPECT_EQ(schedule.DueTime(), due);
  schedule.OnSuccess(T - 20 * Second);
  EXPECT_EQ(schedule.LastSuccess(), T - 10 * Second);
  EXPECT_TRUE(schedule.Failing());
}

TEST_F(RetryScheduleTest, CatchUpSpreadsOnlyAnOverdueTime) {
  RetrySchedule schedule(10 * Second, 100 * Second, 60 * Second, T, T);
  const std::int64_t due = schedule.DueTime();
  schedule.CatchUp(due);
  EXPECT_EQ(schedule.DueTime(), due);
  for (int i = 0; i < Draws; ++i) {
    const std::int64_t now = due + 1000 * Second + i;
    schedule.CatchUp(now);
    ASSERT_GE(schedule.DueTime(), now);
    ASSERT_LT(schedule.DueTime(), now + 10 * Second);
  }
}

TEST_F(RetryScheduleTest, RandomBelowStaysInRange) {
  EXPECT_EQ(RandomBelow(0), 0);
  EXPECT_EQ(RandomBelow(-5), 0);
  EXPECT_EQ(RandomBelow(1), 0);
  bool seen[4] = {};
  for (int i = 0; i < Draws; ++i) {
    const std::int64_t value = RandomBelow(4);
    ASSERT_GE(value, 0);
    ASSERT_LT(value, 4);
    seen[value] = true;
  }
  for (bool s : seen) EXPECT_TRUE(s);
  const std::int64_t large = std::int64_t{1} << 62;
  for (int i = 0; i < Draws; ++i) ASSERT_LT(RandomBelow(large), large);
}

// Without the cryptographic library the generator fails; the schedule still
// gets values in range. The library cannot be unloaded, so this runs in a
// process of its own that never initialises it.
TEST(RetryScheduleFallback, ValuesStayInRangeWithoutTheCryptographicGenerator) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::string failure;
        try {
          RequireOpenSSLInitialized();
          failure = "the library is initialised";
        } catch (const OpenSSLNotInitialized&) {
        }
        for (int i = 0; i < Draws && failure.empty(); ++i) {
          const std::int64_t value = RandomBelow(1000);
          if (value < 0 || value >= 1000) failure = "out of range: " + std::to_string(value);
        }
        const RetrySchedule schedule(10 * Second, 100 * Second, 60 * Second, T, T - 1);
        if (schedule.DueTime() < T + 10 * Second || schedule.DueTime() >= T + 15 * Second) failure += " bad due time";
        std::fputs(failure.c_str(), stderr);
        std::_Exit(failure.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
