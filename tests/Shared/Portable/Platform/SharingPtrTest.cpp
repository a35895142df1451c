#include "Shared/Portable/Platform/SharingPtr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct Base {
  virtual ~Base() = default;
};

// Counts its deletions, so a test can see the object go exactly once.
struct Counted : Base {
  explicit Counted(std::atomic<int>& deletions) : deletions_(deletions) {}
  ~Counted() override { ++deletions_; }
  std::atomic<int>& deletions_;
};

TEST(SharingPtr, CopiesShareAndTheLastReleaseDeletesOnce) {
  std::atomic<int> deletions{0};
  SharingPtr<Counted> first(new Counted(deletions));
  Counted* object = first.Get();
  {
    SharingPtr<Counted> second(first);
    SharingPtr<Counted> third;
    third = second;
    EXPECT_EQ(third.Get(), object);
    SharingPtr<Base> asBase(third);  // a base-class pointer joins the same count
    EXPECT_EQ(asBase.Get(), object);
    first.Release();
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(deletions.load(), 0);
  }
  EXPECT_EQ(deletions.load(), 1);  // the copies above were the last holders
}

TEST(SharingPtr, MovesTransferAndAssignmentsReleaseWhatWasHeld) {
  std::atomic<int> deletions{0};
  SharingPtr<Counted> a(new Counted(deletions));
  SharingPtr<Base> moved(std::move(a));
  EXPECT_EQ(a, nullptr);
  EXPECT_TRUE(moved);

  moved = SharingPtr<Base>(new Counted(deletions));  // the first object had one holder
  EXPECT_EQ(deletions.load(), 1);
  SharingPtr<Base> self = moved;
  self = self;
  moved = nullptr;
  EXPECT_EQ(deletions.load(), 1);
  self = SharingPtr<Base>();
  EXPECT_EQ(deletions.load(), 2);

  SharingPtr<Base> none(static_cast<Base*>(nullptr));
  EXPECT_FALSE(none);
  none.Release();  // releasing the null pointer does nothing
}

TEST(SharingPtr, TakeIfLastHandsOverOnlyFromTheLastHolder) {
  std::atomic<int> deletions{0};
  SharingPtr<Counted> a(new Counted(deletions));
  SharingPtr<Counted> b = a;
  EXPECT_EQ(a.TakeIfLast(), nullptr);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(deletions.load(), 0);
  std::unique_ptr<Counted> owned = b.TakeIfLast();
  ASSERT_NE(owned, nullptr);
  EXPECT_EQ(deletions.load(), 0);  // handed over, not deleted
  owned.reset();
  EXPECT_EQ(deletions.load(), 1);
}

TEST(SharingPtr, CopiesReleasedOnManyThreadsDeleteOnce) {
  constexpr int Rounds = 200, Threads = 4, CopiesPerThread = 50;
  std::atomic<int> deletions{0};
  for (int round = 0; round < Rounds; ++round) {
    std::vector<std::vector<SharingPtr<Counted>>> copies(Threads);
    {
      SharingPtr<Counted> original(new Counted(deletions));
      for (auto& set : copies) set.assign(CopiesPerThread, original);
    }
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (auto& set : copies)
      threads.emplace_back([&go, &set] {
        while (!go.load()) {
        }
        for (auto& copy : set) copy.Release();
      });
    go = true;
    for (auto& thread : threads) thread.join();
    ASSERT_EQ(deletions.load(), round + 1);
  }
}

}  // namespace
