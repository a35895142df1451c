#include "Shared/Portable/Platform/Event.h"

#include "Shared/Portable/Platform/Timeout.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(Event, ZeroTimeoutPollsTheState) {
  Event event;
  EXPECT_FALSE(event.Wait(0));
  event.Set();
  EXPECT_TRUE(event.Wait(0));
  EXPECT_TRUE(event.Wait(0)) << "a manual-reset event stays set after a wait";
  event.Set();
  EXPECT_TRUE(event.Wait(0));
  event.Reset();
  EXPECT_FALSE(event.Wait(0));
  EXPECT_FALSE(event.Wait(999)) << "below a millisecond is a poll";
}

TEST(Event, ShortTimeoutRunsOutOnAResetEvent) {
  Event event;
  EXPECT_FALSE(event.Wait(2000));
}

TEST(Event, InfiniteWaitEndsWhenAnotherThreadSets) {
  Event event;
  std::thread setter([&] { event.Set(); });
  EXPECT_TRUE(event.Wait(InfiniteTimeout));
  setter.join();
}

TEST(WaitForEitherEvent, ReportsTheSetEventFirstBeforeSecond) {
  const struct {
    bool firstSet;
    bool secondSet;
    int expected;  // 1 first, 2 second, 0 none
  } cases[] = {{true, true, 1}, {true, false, 1}, {false, true, 2}, {false, false, 0}};
  for (const auto& c : cases) {
    Event first;
    Event second;
    if (c.firstSet) first.Set();
    if (c.secondSet) second.Set();
    Event* const expected = c.expected == 1 ? &first : c.expected == 2 ? &second : nullptr;
    EXPECT_EQ(WaitForEitherEvent(first, second, 0), expected) << c.firstSet << c.secondSet;
    EXPECT_EQ(WaitForEitherEvent(first, second, 1000), expected) << c.firstSet << c.secondSet;
  }
}

TEST(WaitForEitherEvent, InfiniteWaitEndsWhenEitherIsSetByAnotherThread) {
  for (const bool setFirst : {true, false}) {
    Event first;
    Event second;
    Event& target = setFirst ? first : second;
    std::thread setter([&] { target.Set(); });
    EXPECT_EQ(WaitForEitherEvent(first, second, InfiniteTimeout), &target);
    setter.join();
  }
}

TEST(WaitForEitherEvent, LeavesBothEventsUsableAfterwards) {
  Event first;
  Event second;
  EXPECT_EQ(WaitForEitherEvent(first, second, 0), nullptr);
  // The finished wait must no longer be woken by Set.
  first.Set();
  second.Set();
  EXPECT_TRUE(first.Wait(0));
  EXPECT_TRUE(second.Wait(0));
}

}  // namespace
