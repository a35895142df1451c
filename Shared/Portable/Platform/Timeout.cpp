#include "Shared/Portable/Platform/Timeout.h"

std::uint32_t TimeoutToMilliseconds(std::int64_t timeoutMicroseconds) noexcept {
  if (timeoutMicroseconds == InfiniteTimeout) return InfiniteWaitMilliseconds;
  const std::int64_t milliseconds = timeoutMicroseconds / 1000;
  if (milliseconds < 0) return 0;
  if (milliseconds >= static_cast<std::int64_t>(InfiniteWaitMilliseconds)) return InfiniteWaitMilliseconds - 1;
  return static_cast<std::uint32_t>(milliseconds);
}
