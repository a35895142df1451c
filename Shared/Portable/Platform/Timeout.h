// Time-outs inside the library are signed 64-bit microseconds, and the largest
// value waits forever. Waits that count in milliseconds take the result of
// TimeoutToMilliseconds, which keeps every finite time-out finite.
#pragma once

#include <cstdint>
#include <limits>

// The microsecond time-out that waits without limit.
inline constexpr std::int64_t InfiniteTimeout = std::numeric_limits<std::int64_t>::max();

// The millisecond wait time that waits without limit.
inline constexpr std::uint32_t InfiniteWaitMilliseconds = 0xFFFFFFFF;

// InfiniteTimeout gives InfiniteWaitMilliseconds; any other value is divided
// by 1000 (truncated towards zero) and clamped to 0..0xFFFFFFFE.
std::uint32_t TimeoutToMilliseconds(std::int64_t timeoutMicroseconds) noexcept;
