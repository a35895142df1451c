#include "Shared/Portable/Platform/ThreadLocalPtr.h"

#include "Shared/Portable/Platform/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Counts the values destroyed, to show when a value is disposed of.
struct Tracked {
  explicit Tracked(int v) : value(v) {}
  ~Tracked() { ++destroyed; }
  int value;
  static inline std::atomic<int> destroyed{0};
};

class ThreadLocalPtrTest : public ::testing::Test {
protected:
  void SetUp() override { Tracked::destroyed = 0; }
};

TEST_F(ThreadLocalPtrTest, EachThreadSeesItsOwnValue) {
  ThreadLocalPtr<Tracked, DisposeByDeleting> pointer;
  EXPECT_EQ(pointer.Get(), nullptr);
  pointer.Reset(new Tracked(1));
  CallableFunction body([&] {
    EXPECT_EQ(pointer.Get(), nullptr);
    pointer.Reset(new Tracked(2));
    EXPECT_EQ(pointer.Get()->value, 2);
  });
  ThreadHandle thread = StartThread(body);
  JoinThread(thread);
  EXPECT_EQ(Tracked::destroyed, 1) << "the other thread's value went with it";
  EXPECT_EQ(pointer.Get()->value, 1);
}

TEST_F(ThreadLocalPtrTest, ReplacingDisposesOfTheOldValueOnly) {
  ThreadLocalPtr<Tracked, DisposeByDeleting> pointer;
  auto* first = new Tracked(1);
  pointer.Reset(first);
  pointer.Reset(first);
  EXPECT_EQ(Tracked::destroyed, 0) << "setting the same value again keeps it";
  pointer.Reset(new Tracked(2));
  EXPECT_EQ(Tracked::destroyed, 1);
  pointer.Run();
  EXPECT_EQ(pointer.Get(), nullptr);
  EXPECT_EQ(Tracked::destroyed, 2);
}

TEST_F(ThreadLocalPtrTest, ValuesAreDisposedOfWhenTheirThreadEnds) {
  ThreadLocalPtr<Tracked, DisposeByDeleting> deleting;
  ThreadLocalPtr<Tracked, DoNotDispose> kept;
  Tracked owned(3);
  CallableFunction body([&] {
    deleting.Reset(new Tracked(1));
    kept.Reset(&owned);
  });
  ThreadHandle thread = StartThread(body);
  JoinThread(thread);
  EXPECT_EQ(Tracked::destroyed, 1) << "only the deleting pointer disposes";

  // Threads started elsewhere dispose of their values too.
  std::thread other([&] {
    deleting.Reset(new Tracked(2));
    kept.Reset(&owned);
  });
  other.join();
  EXPECT_EQ(Tracked::destroyed, 2);
}

TEST_F(ThreadLocalPtrTest, DestructionDisposesOfTheDestroyingThreadsValue) {
  {
    ThreadLocalPtr<Tracked, DisposeByDeleting> pointer;
    pointer.Reset(new Tracked(1));
  }
  EXPECT_EQ(Tracked::destroyed, 1);
  // A thread that ends after the pointer is gone finds nothing to clean up.
  CallableFunction body([] {});
  ThreadHandle thread = StartThread(body);
  JoinThread(thread);
  EXPECT_EQ(Tracked::destroyed, 1);
}

}  // namespace
