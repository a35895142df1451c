// A DataThrottle that turns each accounted write into time the stream owes,
// priced by a TimeDebtPolicy, and schedules the next write once waiting has
// paid the debt; it also halves or doubles its write size between a minimum
// and a ceiling. The policy is not owned and must outlive the throttle.
#pragma once

#include "Shared/Portable/Net/Transfer/DataThrottle.h"
#include "Shared/Portable/Platform/Clocks.h"

#include <cstdint>

class TimeDebtPolicy;

class TimeDebtDataThrottle : public DataThrottle {
public:
  using Clock = std::int64_t (*)() noexcept;

  struct BlockRange {
    std::uint64_t minimum;
    std::uint64_t ceiling;
  };
  struct WaitRange {
    std::int64_t minimum;        // the least wait after a short write
    std::int64_t immediateCap;   // the most immediate debt kept
  };

  // `ratio` bounds the decaying debt at (1 - 1/ratio) of what one half-life
  // of decay pays; the clock gives the time of Start.
  TimeDebtDataThrottle(double ratio, std::int64_t halfLife, BlockRange blocks, WaitRange waits,
                       Clock clock = GetMonotonicTime) noexcept;

  void SetPolicy(TimeDebtPolicy& policy) noexcept { policy_ = &policy; }
  // Off: only the immediate debt makes the stream wait.
  void SetDecayEnabled(bool enabled) noexcept { decayEnabled_ = enabled; }
  // The stream is never paced below this rate; 0 for none.
  void SetMinimumRate(double rate) noexcept { minimumRate_ = rate; }

  void Start() override;
  std::int64_t NextSendTime() override { return nextSendTime_; }
  std::uint64_t Allowance() override { return window_; }
  void Account(std::int64_t now, std::uint64_t sent, std::uint64_t offered) override;
  void End() override;

  std::uint64_t DecayingCap() const noexcept { return decayingCap_; }
  std::uint64_t Block() const noexcept { return block_; }
  std::uint64_t BlockCeiling() const noexcept { return blockCeiling_; }
  std::int64_t ImmediateDebt() const noexcept { return immediate_; }
  std::int64_t DecayingDebt() const noexcept { return decaying_; }

private:
  void Normalise() noexcept;
  // The wait that pays the current debts, decaying part included.
  std::int64_t Wait() const noexcept;

  double decayCoefficient_;  // -ln 2 / half-life, per microsecond
  std::uint64_t decayingCap_;
  std::uint64_t minimumBlock_;
  std::uint64_t blockCeiling_;
  std::int64_t minimumWait_;
  std::int64_t immediateCap_;
  double minimumRate_ = 0;
  bool decayEnabled_ = true;
  TimeDebtPolicy* policy_ = nullptr;
  Clock clock_;
  std::int64_t immediate_ = 0;
  std::int64_t decaying_ = 0;
  std::uint64_t block_;
  std::int64_t lastAccounting_ = 0;
  std::int64_t nextSendTime_ = 0;
  std::uint64_t window_;
  std::uint64_t largestWrite_ = 0;
  std::uint32_t shrinkCount_ = 0;
  std::uint32_t growCount_ = 0;
};
