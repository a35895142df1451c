#include "Shared/Portable/Platform/BackgroundWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <stdexcept>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long a test waits for the worker thread before it calls it hung.
constexpr std::uint32_t DeadlineSeconds = 10;

// Records what the worker thread does. Each step gets its number (from 0) and
// the worker itself, and returns the delay before the next step.
class RecordingWorker : public BackgroundWorker {
public:
  using Step = std::function<std::uint32_t(int step, RecordingWorker& worker)>;

  RecordingWorker(bool startPaused, Step step) : BackgroundWorker(startPaused), step_(std::move(step)) {}
  ~RecordingWorker() override {
    if (started_) Stop(DeadlineSeconds);
  }

  void StartRecorded() {
    started_ = true;
    Start();
  }
  // The thread has ended on its own: nothing to stop at destruction.
  void ThreadEnded() { started_ = false; }

  // Waits until at least `count` steps have begun; false after the deadline.
  bool WaitForSteps(int count) {
    std::unique_lock guard(lock_);
    return changed_.wait_for(guard, std::chrono::seconds(DeadlineSeconds), [&] { return steps_ >= count; });
  }

  int Steps() {
    std::lock_guard guard(lock_);
    return steps_;
  }
  std::vector<Clock::time_point> StepTimes() {
    std::lock_guard guard(lock_);
    return stepTimes_;
  }
  std::vector<bool> PausedCalls() {
    std::lock_guard guard(lock_);
    return pausedCalls_;
  }
  int StopHooks() const { return stopHooks_; }
  int PauseHooks() const { return pauseHooks_; }

  using BackgroundWorker::IsPauseRequested;
  using BackgroundWorker::IsStopRequested;

protected:
  std::uint32_t DoWork() override {
    int step;
    {
      std::lock_guard guard(lock_);
      step = steps_++;
      stepTimes_.push_back(Clock::now());
      changed_.notify_all();
    }
    return step_(step, *this);
  }
  void OnStopRequested() override { ++stopHooks_; }
  void OnPauseRequested() override { ++pauseHooks_; }
  void SetPaused(bool paused) override {
    {
      std::lock_guard guard(lock_);
      pausedCalls_.push_back(paused);
    }
    BackgroundWorker::SetPaused(paused);
  }

private:
  Step step_;
  bool started_ = false;
  std::mutex lock_;
  std::condition_variable changed_;
  int steps_ = 0;
  std::vector<Clock::time_point> stepTimes_;
  std::vector<bool> pausedCalls_;
  std::atomic<int> stopHooks_{0};
  std::atomic<int> pauseHooks_{0};
};

std::uint32_t NoDelay(int, RecordingWorker&) { return 0; }

TEST(BackgroundWorker, WaitsTheDelayThatEachStepReturns) {
  // A delay is counted down in whole 100 ms sleeps: 250 means three of them.
  RecordingWorker worker(false, [](int step, RecordingWorker&) -> std::uint32_t { return step == 0 ? 250 : 1000; });
  worker.StartRecorded();
  ASSERT_TRUE(worker.WaitForSteps(3));
  const std::vector<Clock::time_point> times = worker.StepTimes();
  EXPECT_GE(times[1] - times[0], milliseconds(300));
  EXPECT_GE(times[2] - times[1], milliseconds(1000));
  EXPECT_TRUE(worker.Stop(DeadlineSeconds));
}

TEST(BackgroundWorker, RunsNoStepWhileStartedPausedAndRunsOnceResumed) {
  RecordingWorker worker(true, &NoDelay);
  worker.StartRecorded();
  // The answer shows that the thread has gone round its loop, paused.
  ASSERT_TRUE(worker.Pause(DeadlineSeconds));
  EXPECT_EQ(worker.Steps(), 0);

  ASSERT_TRUE(worker.Resume(DeadlineSeconds));
  EXPECT_TRUE(worker.WaitForSteps(1));
  EXPECT_TRUE(worker.Stop(DeadlineSeconds));
  EXPECT_EQ(worker.PausedCalls(), (std::vector<bool>{true, true, false}));
}

TEST(BackgroundWorker, PausesAndResumesARunningWorker) {
  RecordingWorker worker(false, &NoDelay);
  worker.StartRecorded();
  ASSERT_TRUE(worker.WaitForSteps(1));
  {
    BackgroundWorkerPause pause(worker, DeadlineSeconds);
    const int stepsWhenPaused = worker.Steps();
    // A second pause is answered anew, after more turns of the loop, and no
    // step has run meanwhile.
    ASSERT_TRUE(worker.Pause(DeadlineSeconds));
    EXPECT_EQ(worker.Steps(), stepsWhenPaused);
    EXPECT_EQ(worker.PauseHooks(), 2);
  }
  const int stepsAfterPause = worker.Steps();
  EXPECT_TRUE(worker.WaitForSteps(stepsAfterPause + 2));
  EXPECT_TRUE(worker.Stop(DeadlineSeconds));
  EXPECT_EQ(worker.PausedCalls(), (std::vector<bool>{false, true, true, false}));
}

TEST(BackgroundWorker, StopEndsAWorkerInTheMiddleOfALongDelay) {
  RecordingWorker worker(false, [](int, RecordingWorker&) -> std::uint32_t { return 3600 * 1000; });
  worker.StartRecorded();
  ASSERT_TRUE(worker.WaitForSteps(1));
  EXPECT_TRUE(worker.Stop(DeadlineSeconds));
  EXPECT_EQ(worker.StopHooks(), 1);
  EXPECT_EQ(worker.Steps(), 1);
  // Once stopped, asking again answers at once.
  EXPECT_TRUE(worker.Stop(0));
}

TEST(BackgroundWorker, AnInterruptedStepKeepsTheWorkerGoing) {
  // The first step gives way to the pause request it sees; the worker takes
  // the pause and goes on after the resume.
  RecordingWorker worker(false, [](int step, RecordingWorker& self) -> std::uint32_t {
    if (step == 0) {
      while (!self.IsPauseRequested()) std::this_thread::yield();
      throw InterruptWorkException();
    }
    return 0;
  });
  worker.StartRecorded();
  ASSERT_TRUE(worker.WaitForSteps(1));
  ASSERT_TRUE(worker.Pause(DeadlineSeconds));
  ASSERT_TRUE(worker.Resume(DeadlineSeconds));
  EXPECT_TRUE(worker.WaitForSteps(3));
  EXPECT_TRUE(worker.Stop(DeadlineSeconds));
}

TEST(BackgroundWorker, AFailingStepEndsTheThreadWithoutAnsweringStop) {
  RecordingWorker worker(false, [](int, RecordingWorker&) -> std::uint32_t { throw std::runtime_error("broken"); });
  worker.StartRecorded();
  ASSERT_TRUE(worker.WaitForSteps(1));
  EXPECT_FALSE(worker.Stop(1));
  EXPECT_EQ(worker.Steps(), 1);
  worker.ThreadEnded();
}

TEST(BackgroundWorker, RequestsToAWorkerNotStartedGoUnanswered) {
  RecordingWorker worker(false, &NoDelay);
  EXPECT_FALSE(worker.Stop(0));
  EXPECT_FALSE(worker.Pause(0));
  EXPECT_FALSE(worker.Resume(0));
  EXPECT_TRUE(worker.IsStopRequested());
  EXPECT_TRUE(worker.IsPauseRequested());
  EXPECT_EQ(worker.StopHooks(), 1);
  EXPECT_EQ(worker.PauseHooks(), 1);
}

}  // namespace
