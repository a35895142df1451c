// The two process clocks, both in signed 64-bit microseconds. The universal
// time is a calendar time and may jump when the system clock is set; measure
// durations and time-outs with the monotonic clock only.
#pragma once

#include <cstdint>

// Microseconds since 1970-01-01 00:00:00 UTC, in whole seconds: the value is
// always a multiple of 1,000,000.
std::int64_t GetCurrentUniversalTime() noexcept;

// Microseconds from an arbitrary start; only differences mean something.
// Never decreases.
std::int64_t GetMonotonicTime() noexcept;
