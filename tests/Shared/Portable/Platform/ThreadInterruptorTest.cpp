#include "Shared/Portable/Platform/ThreadInterruptor.h"

#include "Shared/Portable/Pipeline/PipelineExceptions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(ThreadInterruptor, LetsTheOperationRunUntilAStopIsRequested) {
  ThreadInterruptor interruptor;
  EXPECT_FALSE(interruptor.IsStopRequested());
  EXPECT_NO_THROW(interruptor.CheckInterrupt());

  interruptor.RequestStop();
  EXPECT_TRUE(interruptor.IsStopRequested());
  EXPECT_THROW(interruptor.CheckInterrupt(), StopRequest);
  // The request is not used up by the first check.
  EXPECT_THROW(interruptor.CheckInterrupt(), StopRequest);
}

TEST(ThreadInterruptor, StopsAnOperationPollingOnAnotherThread) {
  ThreadInterruptor interruptor;
  std::atomic<bool> polling{false};
  bool stoppedByRequest = false;
  std::thread operation([&] {
    try {
      for (;;) {
        interruptor.CheckInterrupt();
        polling = true;
        std::this_thread::yield();
      }
    } catch (const StopRequest&) {
      stoppedByRequest = true;
    }
  });
  while (!polling) std::this_thread::yield();
  // Through the base, as the operations that poll it see it.
  Interruptor& base = interruptor;
  interruptor.RequestStop();
  operation.join();
  EXPECT_TRUE(stoppedByRequest);
  EXPECT_THROW(base.CheckInterrupt(), StopRequest);
}

}  // namespace
