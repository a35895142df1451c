#include "Shared/Portable/Platform/Thread.h"

#include "Shared/Portable/Platform/Event.h"
#include "Shared/Portable/Platform/ThreadExitCallbacks.h"
#include "Shared/Portable/Platform/Timeout.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <sched.h>
#include <stdexcept>
#include <vector>

namespace {

// What the test's thread-exit callback saw: the threads it ran on.
std::mutex exitedLock;
std::vector<std::uint32_t> exitedThreads;
Event anyThreadExited;

void RecordThreadExit() {
  {
    const std::lock_guard guard(exitedLock);
    exitedThreads.push_back(CurrentThreadId());
  }
  anyThreadExited.Set();
}

[[maybe_unused]] const bool registered = [] {
  RegisterThreadExitCallback(&RecordThreadExit);
  return true;
}();

bool ExitCallbackRanOn(std::uint32_t thread) {
  const std::lock_guard guard(exitedLock);
  for (std::uint32_t exited : exitedThreads) {
    if (exited == thread) return true;
  }
  return false;
}

// A body that records its thread and then waits until released.
class BlockingBody : public Callable<void (*)()> {
public:
  void Run() override {
    thread = CurrentThreadId();
    started.Set();
    release.Wait(InfiniteTimeout);
  }

  std::atomic<std::uint32_t> thread{0};
  Event started;
  Event release;
};

TEST(Thread, RunsTheBodyAndItsExitCallbacksBeforeTheJoinReturns) {
  BlockingBody body;
  body.release.Set();
  ThreadHandle handle = StartThread(body);
  EXPECT_FALSE(handle.Empty());
  JoinThread(handle);
  EXPECT_TRUE(handle.Empty());
  EXPECT_NE(body.thread.load(), 0u);
  EXPECT_NE(body.thread.load(), CurrentThreadId());
  EXPECT_TRUE(ExitCallbackRanOn(body.thread));
}

TEST(Thread, TryJoinReportsARunningThreadUntilItEnds) {
  BlockingBody body;
  ThreadHandle handle = StartThread(body);
  body.started.Wait(InfiniteTimeout);
  EXPECT_FALSE(TryJoinThread(handle));
  EXPECT_FALSE(handle.Empty());
  body.release.Set();
  while (!TryJoinThread(handle)) sched_yield();
  EXPECT_TRUE(handle.Empty());
  EXPECT_TRUE(ExitCallbackRanOn(body.thread));
}

TEST(Thread, EmptyHandlesCountAsEnded) {
  ThreadHandle handle;
  JoinThread(handle);
  EXPECT_TRUE(TryJoinThread(handle));
  EXPECT_TRUE(handle.Empty());
}

TEST(Thread, DestroyingOrReplacingAHandleJoinsItsThread) {
  BlockingBody first;
  BlockingBody second;
  first.release.Set();
  second.release.Set();
  {
    ThreadHandle handle = StartThread(first);
    handle = StartThread(second);
    EXPECT_TRUE(ExitCallbackRanOn(first.thread)) << "the replaced thread was joined";
  }
  EXPECT_TRUE(ExitCallbackRanOn(second.thread));
}

TEST(Thread, MovedHandleKeepsTheThread) {
  BlockingBody body;
  ThreadHandle original = StartThread(body);
  ThreadHandle moved(std::move(original));
  EXPECT_TRUE(original.Empty());  // NOLINT(bugprone-use-after-move): the move empties it
  EXPECT_FALSE(moved.Empty());
  body.release.Set();
  JoinThread(moved);
  EXPECT_TRUE(ExitCallbackRanOn(body.thread));
}

struct DetachedCall {
  explicit DetachedCall(bool throwing) : throws(throwing) {}
  bool throws;
  std::atomic<std::uint32_t> thread{0};
  Event ran;
};

void DetachedFunction(void* argument) {
  auto* call = static_cast<DetachedCall*>(argument);
  call->thread = CurrentThreadId();
  call->ran.Set();
  if (call->throws) throw std::runtime_error("discarded");
}

TEST(Thread, DetachedThreadsDiscardExceptionsAndStillRunExitCallbacks) {
  for (const bool throws : {false, true}) {
    DetachedCall call(throws);
    anyThreadExited.Reset();
    StartDetachedThread(&DetachedFunction, &call);
    call.ran.Wait(InfiniteTimeout);
    while (!ExitCallbackRanOn(call.thread)) anyThreadExited.Wait(1000);
  }
}

TEST(ThreadDeathTest, AnExceptionLeavingAJoinableBodyEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Throwing : Callable<void (*)()> {
    void Run() override { throw std::runtime_error("escapes"); }
  };
  EXPECT_DEATH(
      {
        Throwing body;
        ThreadHandle handle = StartThread(body);
        JoinThread(handle);
      },
      "");
}

TEST(CallableFunction, SwallowsWhatTheFunctionThrows) {
  int calls = 0;
  CallableFunction throwing([&] {
    ++calls;
    throw std::runtime_error("swallowed");
  });
  EXPECT_NO_THROW(throwing.Run());
  EXPECT_EQ(calls, 1);
  CallableFunction empty{std::function<void()>()};
  EXPECT_NO_THROW(empty.Run());
}

}  // namespace
