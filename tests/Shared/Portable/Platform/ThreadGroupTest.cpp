#include "Shared/Portable/Platform/ThreadGroup.h"

#include "Shared/Portable/Platform/Event.h"
#include "Shared/Portable/Platform/Timeout.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <sched.h>
#include <stdexcept>

namespace {

TEST(ThreadGroup, JoinAllWaitsForEveryThreadAndFreesTheBodies) {
  ThreadGroup group;
  std::atomic<int> finished{0};
  // Each body holds a share of the token until the body is freed.
  auto token = std::make_shared<int>(0);
  Event release;
  for (int i = 0; i < 8; ++i) {
    group.CreateThread([&finished, &release, token] {
      release.Wait(InfiniteTimeout);
      ++finished;
    });
  }
  release.Set();
  group.JoinAll();
  EXPECT_EQ(finished, 8);
  EXPECT_EQ(token.use_count(), 1);
  EXPECT_EQ(group.Count(), 0u);
  group.JoinAll();
}

TEST(ThreadGroup, ReapingForgetsEndedThreadsOnly) {
  ThreadGroup group;
  Event release;
  group.CreateThread([&release] { release.Wait(InfiniteTimeout); });
  for (int i = 0; i < 10; ++i) group.CreateThread([] {});
  // Wait, without a time limit, for the ten short threads to end.
  while (group.Count() > 1) sched_yield();
  EXPECT_EQ(group.Count(), 1u);
  release.Set();
  group.JoinAll();
  EXPECT_EQ(group.Count(), 0u);
}

TEST(ThreadGroup, AThrowingFunctionEndsItsThreadNormally) {
  ThreadGroup group;
  auto token = std::make_shared<int>(0);
  group.CreateThread([token] { throw std::runtime_error("swallowed"); });
  group.CreateThread(std::function<void()>());
  while (group.Count() > 0) sched_yield();
  EXPECT_EQ(token.use_count(), 1);
}

TEST(ThreadGroup, DestructionJoinsTheRemainingThreads) {
  std::atomic<int> finished{0};
  {
    ThreadGroup group;
    for (int i = 0; i < 4; ++i) group.CreateThread([&finished] { ++finished; });
  }
  EXPECT_EQ(finished, 4);
}

}  // namespace
