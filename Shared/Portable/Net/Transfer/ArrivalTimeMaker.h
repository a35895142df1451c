// The pacing of one download transfer: the back-channel parser, the
// DynamicThrottlePolicy it reports arrivals to, and the TimeDebtDataThrottle
// priced by that policy (ratio 10, half-life 15 s, blocks of 2 KiB to 1 MiB,
// waits of 50 ms to 10 s). Start the throttle first, then the maker.
#pragma once

#include "Shared/Portable/Net/Transfer/ArrivalTimeParser.h"
#include "Shared/Portable/Net/Transfer/DynamicThrottlePolicy.h"
#include "Shared/Portable/Net/Transfer/TimeDebtDataThrottle.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"
#include "Shared/Portable/Platform/Clocks.h"

#include <cstdint>

class ArrivalTimeMaker : public DataReceiver {
public:
  using Clock = std::int64_t (*)() noexcept;

  // A trace sink receives the pricing of the transfer as text.
  explicit ArrivalTimeMaker(Clock clock = GetMonotonicTime, DataReceiver* traceSink = nullptr);
  ArrivalTimeMaker(const ArrivalTimeMaker&) = delete;
  ArrivalTimeMaker& operator=(const ArrivalTimeMaker&) = delete;

  // The back channel's bytes.
  void Start() override { parser_.Start(); }
  void Receive(ConstData range) override { parser_.Receive(range); }
  void End() override { parser_.End(); }

  DynamicThrottlePolicy& Policy() noexcept { return policy_; }
  TimeDebtDataThrottle& Throttle() noexcept { return throttle_; }

private:
  DynamicThrottlePolicy policy_;
  ArrivalTimeParser parser_;
  TimeDebtDataThrottle throttle_;
};
