#include "Shared/Portable/Platform/BackgroundWorker.h"

#include "Shared/Portable/Logging/LogCurrentException.h"
#include "Shared/Portable/Platform/Thread.h"

#include <chrono>
#include <exception>

namespace {

constexpr std::uint32_t SleepMilliseconds = 100;

}  // namespace

BackgroundWorker::BackgroundWorker(bool startPaused) : startPaused_(startPaused), paused_(startPaused) {}

BackgroundWorker::~BackgroundWorker() = default;

void BackgroundWorker::Start() { StartDetachedThread(&BackgroundWorker::ThreadMain, this); }

bool BackgroundWorker::Stop(std::uint32_t seconds) {
  {
    std::lock_guard guard(lock_);
    stopRequested_ = true;
    changed_.notify_all();
  }
  OnStopRequested();
  return WaitFor(stopped_, seconds);
}

bool BackgroundWorker::Pause(std::uint32_t seconds) {
  {
    std::lock_guard guard(lock_);
    // An earlier pause's answer must not stand for this one.
    pauseDone_ = false;
    pauseRequested_ = true;
  }
  OnPauseRequested();
  return WaitFor(pauseDone_, seconds);
}

bool BackgroundWorker::Resume(std::uint32_t seconds) {
  {
    std::lock_guard guard(lock_);
    resumeDone_ = false;
    resumeRequested_ = true;
  }
  return WaitFor(resumeDone_, seconds);
}

void BackgroundWorker::OnStopRequested() {}

void BackgroundWorker::OnPauseRequested() {}

void BackgroundWorker::SetPaused(bool paused) { paused_ = paused; }

bool BackgroundWorker::IsStopRequested() {
  std::lock_guard guard(lock_);
  return stopRequested_;
}

bool BackgroundWorker::IsPauseRequested() {
  std::lock_guard guard(lock_);
  return pauseRequested_;
}

void BackgroundWorker::ThreadMain(void* worker) { static_cast<BackgroundWorker*>(worker)->RunSteps(); }

void BackgroundWorker::RunSteps() {
  try {
    SetPaused(startPaused_);
    std::uint32_t delay = 0;
    for (;;) {
      bool pause = false;
      bool resume = false;
      {
        std::lock_guard guard(lock_);
        if (stopRequested_) break;
        pause = pauseRequested_;
        resume = !pause && resumeRequested_;
      }
      if (pause || resume) {
        SetPaused(pause);
        std::lock_guard guard(lock_);
        if (pause) {
          pauseDone_ = true;
          pauseRequested_ = false;
        } else {
          resumeDone_ = true;
          resumeRequested_ = false;
        }
        changed_.notify_all();
      }
      delay = RunStep(delay);
    }
    // Signalled under the lock: once the owner sees the flag it may destroy
    // this object, so nothing of it is touched after the lock is released.
    std::lock_guard guard(lock_);
    stopped_ = true;
    stopRequested_ = false;
    changed_.notify_all();
  } catch (...) {
    // The thread ends here without answering a stop; the owner's Stop then
    // runs out of time.
    LogCurrentException(UTF8Ref("critical"), UTF8Ref("Background worker ended by an error: "));
  }
}

std::uint32_t BackgroundWorker::RunStep(std::uint32_t delayMilliseconds) {
  if (!paused_ && delayMilliseconds == 0) {
    try {
      delayMilliseconds = DoWork();
    } catch (const InterruptWorkException&) {
      delayMilliseconds = 0;
    }
  }
  {
    std::unique_lock guard(lock_);
    changed_.wait_for(guard, std::chrono::milliseconds(SleepMilliseconds), [this] { return stopRequested_; });
  }
  return delayMilliseconds >= SleepMilliseconds ? delayMilliseconds - SleepMilliseconds : 0;
}

bool BackgroundWorker::WaitFor(const bool& answered, std::uint32_t seconds) {
  std::unique_lock guard(lock_);
  changed_.wait_for(guard, std::chrono::seconds(seconds), [&answered] { return answered; });
  return answered;
}

BackgroundWorkerPause::BackgroundWorkerPause(BackgroundWorker& worker, std::uint32_t seconds)
    : worker_(worker), seconds_(seconds) {
  worker_.Pause(seconds_);
}

BackgroundWorkerPause::~BackgroundWorkerPause() { worker_.Resume(seconds_); }
