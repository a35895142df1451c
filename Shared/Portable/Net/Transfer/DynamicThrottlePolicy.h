// Prices the writes of a download from what its client reports back about
// their arrival: it estimates the path's bandwidth, latency and capacity and
// charges each write so the download uses only its share of that bandwidth,
// between a minimum (set on the throttle) and SetMaxRate. Until a first report
// arrives it paces at the maximum rate alone.
#pragma once

#include "Shared/Portable/Net/Transfer/DelayEstimator.h"
#include "Shared/Portable/Net/Transfer/ThrottleTrace.h"
#include "Shared/Portable/Net/Transfer/TimeDebtPolicy.h"
#include "Shared/Portable/Platform/Clocks.h"
#include "Shared/Portable/Zendrel/HTTP/ArrivalTimeReceiver.h"

#include <cstdint>
#include <deque>

// The two interfaces both name Start and End; these give each side a hook of
// its own, so the throttle's Start and the back channel's Start reset
// different state.
class TimeDebtPolicySide : public TimeDebtPolicy {
public:
  void Start() final { StartSending(); }
  void End() final { EndSending(); }

protected:
  virtual void StartSending() = 0;
  virtual void EndSending() {}
};

class ArrivalTimeReceiverSide : public ArrivalTimeReceiver {
public:
  void Start() final { StartArrivals(); }
  void End() final { EndArrivals(); }

protected:
  virtual void StartArrivals() = 0;
  virtual void EndArrivals() {}
};

class DataReceiver;

class DynamicThrottlePolicy : public TimeDebtPolicySide, public ArrivalTimeReceiverSide {
public:
  using Clock = std::int64_t (*)() noexcept;

  // With a trace sink, the pricing is written to it as text (ThrottleTrace).
  explicit DynamicThrottlePolicy(Clock clock = GetMonotonicTime, DataReceiver* traceSink = nullptr);

  // Never below 102.4 bytes per second.
  void SetMaxRate(double rate) noexcept;
  // Clamped to [0.001, 1].
  void SetBandwidthShare(double fraction) noexcept;

  // A transfer starts both sides: the throttle's Start starts the sending
  // side, then the back-channel parser's Start the arrival side.
  TimeDebt Penalty(std::int64_t now, std::uint64_t sent, std::uint64_t offered) override;
  void Arrival(std::uint64_t before, std::uint64_t count, std::uint64_t stamp) override;

  // Bytes up to which the client has reported arrival.
  std::uint64_t Acknowledged() const noexcept { return acknowledged_; }
  double BandwidthEstimate() const noexcept { return bandwidth_; }
  std::uint64_t CapacityEstimate() const noexcept { return capacity_; }
  double MaxRate() const noexcept { return maxRate_; }
  double Share() const noexcept { return share_; }

protected:
  void StartSending() override;
  void EndSending() override;
  void StartArrivals() override;

private:
  struct SendRecord {
    std::uint64_t before;
    std::uint64_t bytes;
    std::int64_t elapsed;
  };

  // The rate writes are priced at.
  double PricingRate() const noexcept;
  // The bytes allowed in transit.
  std::uint64_t InTransitAllowance() const noexcept;
  TimeDebt NotSendingPenalty(std::uint64_t sent, std::uint64_t unsent) const noexcept;
  TimeDebt FullnessPenalty(std::uint64_t inTransit) const noexcept;
  TimeDebt StallingPenalty() const noexcept;
  TimeDebt LatenessPenalty(std::uint64_t position, std::int64_t late) const noexcept;

  Clock clock_;
  std::int64_t startTime_ = 0;
  std::deque<SendRecord> sendLog_;
  DelayEstimator delays_;
  double share_ = 1.0;
  double maxRate_;
  double bandwidth_ = 0;
  std::uint64_t capacity_ = 0;
  TimeDebt pendingLateness_;
  std::uint64_t largestReport_ = 0;
  std::uint64_t largestWrite_ = 0;
  std::uint64_t totalSent_ = 0;
  std::uint64_t acknowledged_ = 0;
  std::uint64_t lastMatchedWrite_ = 0;
  TimeDebt currentLateness_;
  std::int64_t lastArrival_ = 0;
  std::int64_t lastSend_ = 0;
  ThrottleTrace trace_;
};
