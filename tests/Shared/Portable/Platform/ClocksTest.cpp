#include "Shared/Portable/Platform/Clocks.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

TEST(Clocks, UniversalTimeIsWholeSecondsOfTheSystemClock) {
  const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
  const std::int64_t now = GetCurrentUniversalTime();
  const std::int64_t after = static_cast<std::int64_t>(std::time(nullptr));
  EXPECT_EQ(now % 1'000'000, 0);
  EXPECT_GE(now / 1'000'000, before);
  EXPECT_LE(now / 1'000'000, after);
}

TEST(Clocks, MonotonicTimeNeverDecreases) {
  std::int64_t previous = GetMonotonicTime();
  for (int i = 0; i < 100000; ++i) {
    const std::int64_t now = GetMonotonicTime();
    ASSERT_GE(now, previous);
    previous = now;
  }
}

}  // namespace
