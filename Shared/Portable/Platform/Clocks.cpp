#include "Shared/Portable/Platform/Clocks.h"

#include <time.h>

namespace {

timespec ReadClock(clockid_t clock) noexcept {
  timespec now{};
  // Both clocks always exist on Linux, so the call cannot fail.
  clock_gettime(clock, &now);
  return now;
}

}  // namespace

std::int64_t GetCurrentUniversalTime() noexcept {
  return static_cast<std::int64_t>(ReadClock(CLOCK_REALTIME).tv_sec) * 1'000'000;
}

std::int64_t GetMonotonicTime() noexcept {
  const timespec now = ReadClock(CLOCK_MONOTONIC);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}
