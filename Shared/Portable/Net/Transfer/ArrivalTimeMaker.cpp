#include "Shared/Portable/Net/Transfer/ArrivalTimeMaker.h"

ArrivalTimeMaker::ArrivalTimeMaker(Clock clock, DataReceiver* traceSink)
    : policy_(clock, traceSink),
      parser_(policy_),
      throttle_(10.0, 15'000'000, {2048, 1'048'576}, {50'000, 10'000'000}, clock) {
  throttle_.SetPolicy(policy_);
}
