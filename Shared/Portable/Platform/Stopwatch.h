// Measures elapsed time on the monotonic clock, in microseconds. Time between
// Start and Stop accumulates across runs until Clear; while running, the time
// since the last Start counts too.
#pragma once

#include <cstdint>

class Stopwatch {
public:
  // Cleared: nothing measured, not running.
  Stopwatch() noexcept = default;

  void Clear() noexcept;
  void Start() noexcept;
  // Adds the running time to the total; nothing when not running.
  void Stop() noexcept;
  bool IsRunning() const noexcept { return running_; }
  std::int64_t ElapsedMicroseconds() const noexcept;

private:
  bool running_ = false;
  std::int64_t startTime_ = 0;
  std::int64_t total_ = 0;
};
