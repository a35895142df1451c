#include "Shared/Portable/Platform/Timeout.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeoutToMilliseconds, MapsMicrosecondsToFiniteOrInfiniteWaits) {
  const struct {
    std::int64_t microseconds;
    std::uint32_t milliseconds;
  } cases[] = {
      {InfiniteTimeout, 0xFFFFFFFF},
      {0, 0},
      {999, 0},
      {1000, 1},
      {1500, 1},
      {-999, 0},
      {-5000, 0},
      {std::numeric_limits<std::int64_t>::min(), 0},
      {4294967294000, 0xFFFFFFFE},
      {4294967294999, 0xFFFFFFFE},
      // A finite time-out never becomes the infinite wait.
      {4294967295000, 0xFFFFFFFE},
      {InfiniteTimeout - 1, 0xFFFFFFFE},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TimeoutToMilliseconds(c.microseconds), c.milliseconds) << c.microseconds;
  }
}

}  // namespace
