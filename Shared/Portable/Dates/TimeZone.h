// A zone as its offset from UTC, positive east of Greenwich, held both in
// seconds and in microseconds. Build it from seconds so the two always agree.
#pragma once

#include <cstdint>

struct TimeZone {
  std::int32_t seconds = 0;
  std::int64_t microseconds = 0;

  TimeZone() = default;
  explicit TimeZone(std::int32_t offsetSeconds) noexcept
      : seconds(offsetSeconds), microseconds(std::int64_t{offsetSeconds} * 1000000) {}

  bool operator==(const TimeZone&) const = default;
};
