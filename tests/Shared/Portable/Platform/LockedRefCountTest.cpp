#include "Shared/Portable/Platform/LockedRefCount.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(LockedRefCount, CountsCopiesAndAssignments) {
  LockedRefCount a = LockedRefCount::Create();
  EXPECT_TRUE(a.IsUnique());
  LockedRefCount b = a.Copy();
  EXPECT_FALSE(a.IsUnique());
  LockedRefCount c;
  c.Assign(b);  // c's own block goes, c joins a and b
  EXPECT_FALSE(c.IsUnique());
  EXPECT_FALSE(b.Release());
  EXPECT_FALSE(c.Release());
  EXPECT_TRUE(a.IsUnique());
  EXPECT_TRUE(a.Release());
  EXPECT_FALSE(a.Release());  // nothing left to release

  LockedRefCount d, e;
  LockedRefCount dCopy = d.Copy();
  d.swap(e);
  EXPECT_TRUE(d.IsUnique());
  EXPECT_FALSE(e.IsUnique());
  d.Assign(d);
  EXPECT_TRUE(d.IsUnique());
}

// An object owned through a count, deleted by whichever holder is told it was
// the last.
struct Counted {
  static inline std::atomic<int> deletions{0};
  ~Counted() { ++deletions; }
};

TEST(LockedRefCount, ConcurrentReleasesDeleteExactlyOnce) {
  constexpr int Rounds = 2000;
  Counted::deletions = 0;
  for (int round = 0; round < Rounds; ++round) {
    auto* object = new Counted;
    LockedRefCount first;
    LockedRefCount second(first);
    std::atomic<bool> go{false};
    auto release = [&](LockedRefCount& count) {
      while (!go.load()) {
      }
      if (count.Release()) delete object;
    };
    std::thread one(release, std::ref(first));
    std::thread two(release, std::ref(second));
    go = true;
    one.join();
    two.join();
  }
  EXPECT_EQ(Counted::deletions.load(), Rounds);
}

TEST(LockedRefCount, ManyHoldersOnManyThreads) {
  constexpr int Threads = 8, CopiesPerThread = 1000;
  LockedRefCount shared;
  std::atomic<int> lastCount{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < Threads; ++t)
    threads.emplace_back([&] {
      std::vector<LockedRefCount> copies;
      for (int i = 0; i < CopiesPerThread; ++i) copies.push_back(shared.Copy());
      for (auto& copy : copies)
        if (copy.Release()) ++lastCount;
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(lastCount.load(), 0);
  EXPECT_TRUE(shared.IsUnique());
}

}  // namespace
