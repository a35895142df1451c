// A worker whose DoWork step runs again and again on a detached thread, each
// result being the delay in milliseconds before the next step. The owner asks
// it to pause, resume or stop and waits for the answer a number of seconds.
// A started worker must not be destroyed before Stop has returned true.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

// Raised by a DoWork that sees a stop or pause request in the middle of its
// step: the worker takes it as a step that asks for no delay.
class InterruptWorkException : public NonDumpableDebuggableException {};

class BackgroundWorker {
public:
  // A worker started paused runs no step until it is resumed.
  explicit BackgroundWorker(bool startPaused);
  BackgroundWorker(const BackgroundWorker&) = delete;
  BackgroundWorker& operator=(const BackgroundWorker&) = delete;
  virtual ~BackgroundWorker();

  // Starts the worker's thread. Raises ThreadPoolError when it cannot.
  void Start();

  // Each asks the worker thread, then waits at most the given seconds for it
  // to answer, and says whether it did; 0 seconds only looks. The thread sees
  // a request within about 100 ms, or after the step that is running.
  // Stop calls OnStopRequested and Pause OnPauseRequested after asking.
  virtual bool Stop(std::uint32_t seconds);
  virtual bool Pause(std::uint32_t seconds);
  bool Resume(std::uint32_t seconds);

protected:
  // One step of the work; returns the milliseconds to wait before the next.
  // The thread sleeps in steps of 100 ms, so a step runs at most every 100 ms.
  // Any exception but InterruptWorkException ends the thread for good.
  virtual std::uint32_t DoWork() = 0;
  // Wake-up hooks for a worker that waits inside DoWork; they run on the
  // owner's thread. Both do nothing here.
  virtual void OnStopRequested();
  virtual void OnPauseRequested();
  // Called on the worker thread when it starts (with the start-paused flag)
  // and as it takes a pause or resume request.
  virtual void SetPaused(bool paused);

  // For a long DoWork that wants to give way to its owner.
  bool IsStopRequested();
  bool IsPauseRequested();

private:
  static void ThreadMain(void* worker);
  void RunSteps();
  // Runs a step when one is due and not paused, sleeps 100 ms and returns
  // the delay that remains.
  std::uint32_t RunStep(std::uint32_t delayMilliseconds);
  // Waits for the flag, at most the seconds.
  bool WaitFor(const bool& answered, std::uint32_t seconds);

  // The request and answer flags are read and written under lock_; changes
  // are signalled through changed_, which also cuts the worker's sleep short
  // on a stop request. paused_ belongs to the worker thread.
  std::mutex lock_;
  std::condition_variable changed_;
  bool stopRequested_ = false;
  bool stopped_ = false;
  bool pauseRequested_ = false;
  bool pauseDone_ = false;
  bool resumeRequested_ = false;
  bool resumeDone_ = false;
  const bool startPaused_;
  bool paused_;
};

// Keeps a worker paused for a scope: pauses it when built and resumes it when
// destroyed, waiting the same seconds each time.
class BackgroundWorkerPause {
public:
  BackgroundWorkerPause(BackgroundWorker& worker, std::uint32_t seconds);
  BackgroundWorkerPause(const BackgroundWorkerPause&) = delete;
  BackgroundWorkerPause& operator=(const BackgroundWorkerPause&) = delete;
  ~BackgroundWorkerPause();

private:
  BackgroundWorker& worker_;
  std::uint32_t seconds_;
};
