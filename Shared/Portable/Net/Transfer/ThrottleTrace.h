// A text trace of how a dynamically paced transfer was priced, for tuning:
// every 5 seconds of writes a report of the output rate, the estimates and
// the penalties of each kind, and a line for every penalty of a second or
// more. Without a sink it does nothing. The sink is not owned.
#pragma once

#include "Shared/Portable/Net/Transfer/TimeDebtPolicy.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <array>
#include <cstdint>
#include <initializer_list>

class DataReceiver;

class ThrottleTrace {
public:
  enum class Kind : std::uint8_t { Sending, NotSending, Fullness, Lateness, Stalling };

  explicit ThrottleTrace(DataReceiver* sink) noexcept : sink_(sink) {}

  void Start();
  // A write of `bytes` after `before` bytes, `elapsed` µs into the transfer.
  void Write(std::uint64_t before, std::uint64_t bytes, std::int64_t elapsed);
  void Acknowledged(std::uint64_t count) noexcept;
  void Estimates(double bandwidth, std::uint64_t capacity, std::int64_t latency) noexcept;
  // `amount` and `late` describe what the penalty was for: the bytes sent,
  // left unsent or in transit, or the position reported late by `late` µs.
  void Penalty(Kind kind, const TimeDebt& debt, std::uint64_t amount = 0, std::int64_t late = 0);
  void End();

private:
  struct Sums {
    std::int64_t immediate = 0;
    std::int64_t positiveDecaying = 0;
    std::int64_t negativeDecaying = 0;
  };

  void Emit(std::initializer_list<UTF8Ref> pieces);
  void WindowReport(std::uint64_t before, std::int64_t elapsed);
  void EmitSums(UTF8Ref label, const Sums& sums);

  DataReceiver* sink_;
  std::int64_t windowStart_ = 0;
  std::uint64_t windowStartSent_ = 0;
  double bandwidth_ = 0;
  std::uint64_t capacity_ = 0;
  std::int64_t latency_ = 0;
  std::array<Sums, 5> sums_{};
  std::uint64_t totalSent_ = 0;
  std::uint64_t totalAcknowledged_ = 0;
};
