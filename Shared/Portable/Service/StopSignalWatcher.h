// Turns SIGTERM and SIGINT into one call of a stop function, made on a thread
// of the watcher's own while the run goes on. Only the first signal counts:
// later ones, of either kind, are taken and ignored. When the scope ends the
// signals' previous handling returns. One watcher at a time per process.
#pragma once

#include "Shared/Portable/Platform/Callable.h"
#include "Shared/Portable/Platform/Thread.h"

#include <csignal>
#include <functional>

class StopSignalWatcher {
public:
  // onStop is called at most once, on the watcher's thread; whatever it throws
  // is the caller's to catch inside it. Raises Windows::Error or
  // WindowsPlatform::ThreadError when the watch cannot be set up.
  explicit StopSignalWatcher(std::function<void()> onStop);
  StopSignalWatcher(const StopSignalWatcher&) = delete;
  StopSignalWatcher& operator=(const StopSignalWatcher&) = delete;
  // Ends the thread (waiting for a stop function that is running) and gives
  // the signals back their previous handling.
  ~StopSignalWatcher();

private:
  void Watch();

  std::function<void()> onStop_;
  struct sigaction previousTerminate_ {};
  struct sigaction previousInterrupt_ {};
  CallableFunction body_;
  ThreadHandle thread_;
};
