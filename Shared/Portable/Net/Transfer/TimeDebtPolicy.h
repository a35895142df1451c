// What one write of a paced stream costs, as time the stream then owes: an
// immediate part, paid off one for one by waiting, and a decaying part that
// also halves away with time. The base policy charges a flat 20,000 µs a write.
#pragma once

#include <cstdint>

struct TimeDebt {
  std::int64_t Immediate = 0;
  std::int64_t Decaying = 0;

  // Component by component, saturating at the signed 64-bit limits.
  TimeDebt& operator+=(const TimeDebt& other) noexcept;
  friend bool operator==(const TimeDebt&, const TimeDebt&) = default;
};

class TimeDebtPolicy {
public:
  virtual ~TimeDebtPolicy() = default;
  // A new stream begins.
  virtual void Start() {}
  // The debt of a write made at `now` that offered `offered` bytes of which
  // the socket accepted `sent`.
  virtual TimeDebt Penalty(std::int64_t now, std::uint64_t sent, std::uint64_t offered);
  virtual void End() {}
};
