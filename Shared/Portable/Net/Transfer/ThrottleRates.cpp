#include "Shared/Portable/Net/Transfer/ThrottleRates.h"

#include <limits>

double RateOf(std::uint64_t bytes, std::int64_t microseconds) noexcept {
  if (microseconds == 0) microseconds = 1;
  return static_cast<double>(bytes) / static_cast<double>(microseconds);
}

std::uint64_t BytesIn(double rate, std::int64_t microseconds) noexcept {
  const double bytes = rate * static_cast<double>(microseconds);
  if (!(bytes > 0)) return 0;
  // 2^64 as a double: anything at or above it saturates.
  if (bytes >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(bytes);
}

std::int64_t TimeFor(std::uint64_t bytes, double rate) noexcept {
  constexpr std::int64_t longest = std::numeric_limits<std::int64_t>::max();
  if (rate == 0) return longest;
  const double time = static_cast<double>(bytes) / rate;
  if (time >= 9223372036854775808.0) return longest;
  if (time <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(time);
}
