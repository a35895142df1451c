#include "Shared/Portable/Platform/Stopwatch.h"

#include "Shared/Portable/Platform/Clocks.h"

void Stopwatch::Clear() noexcept {
  running_ = false;
  total_ = 0;
}

void Stopwatch::Start() noexcept {
  startTime_ = GetMonotonicTime();
  running_ = true;
}

void Stopwatch::Stop() noexcept {
  if (!running_) return;
  total_ += GetMonotonicTime() - startTime_;
  running_ = false;
}

std::int64_t Stopwatch::ElapsedMicroseconds() const noexcept {
  return running_ ? total_ + (GetMonotonicTime() - startTime_) : total_;
}
