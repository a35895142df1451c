// Rates of the download throttles: bytes per microsecond as a double. The
// conversions truncate toward zero and saturate instead of overflowing, so a
// tiny or zero rate gives the longest time rather than an undefined one.
#pragma once

#include <cstdint>

// The rate of `bytes` in `microseconds`; a duration of 0 counts as 1.
// RateOf(n, 1'000'000) is the rate of n bytes per second.
double RateOf(std::uint64_t bytes, std::int64_t microseconds) noexcept;
// The bytes sent at the rate in the time; 0 for a time or rate at or below 0.
std::uint64_t BytesIn(double rate, std::int64_t microseconds) noexcept;
// The time the bytes take at the rate; the largest signed 64-bit value for a
// rate of 0 or for a time too long to hold.
std::int64_t TimeFor(std::uint64_t bytes, double rate) noexcept;
