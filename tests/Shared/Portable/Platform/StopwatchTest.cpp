#include "Shared/Portable/Platform/Stopwatch.h"

#include <gtest/gtest.h>

namespace {

TEST(Stopwatch, AccumulatesRunsUntilCleared) {
  Stopwatch stopwatch;
  EXPECT_FALSE(stopwatch.IsRunning());
  EXPECT_EQ(stopwatch.ElapsedMicroseconds(), 0);

  stopwatch.Start();
  EXPECT_TRUE(stopwatch.IsRunning());
  const std::int64_t running = stopwatch.ElapsedMicroseconds();
  EXPECT_GE(running, 0);
  EXPECT_GE(stopwatch.ElapsedMicroseconds(), running);

  stopwatch.Stop();
  const std::int64_t first = stopwatch.ElapsedMicroseconds();
  EXPECT_FALSE(stopwatch.IsRunning());
  EXPECT_GE(first, running);
  EXPECT_EQ(stopwatch.ElapsedMicroseconds(), first);  // stopped: the total holds
  stopwatch.Stop();
  EXPECT_EQ(stopwatch.ElapsedMicroseconds(), first);

  stopwatch.Start();
  EXPECT_GE(stopwatch.ElapsedMicroseconds(), first);  // a new run adds to the total

  stopwatch.Clear();
  EXPECT_FALSE(stopwatch.IsRunning());
  EXPECT_EQ(stopwatch.ElapsedMicroseconds(), 0);
}

}  // namespace
