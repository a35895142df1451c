#include "Shared/Portable/Net/Transfer/TimeDebtDataThrottle.h"

#include "Shared/Portable/Net/Transfer/ThrottleRates.h"
#include "Shared/Portable/Net/Transfer/TimeDebtPolicy.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr std::uint32_t ResizeAfterWrites = 20;

// Times are held to 32 bits of microseconds (about 71 minutes).
std::uint32_t ToUnsigned32(double microseconds) noexcept {
  if (!(microseconds > 0)) return 0;
  return static_cast<std::uint32_t>(std::min(microseconds, 4294967295.0));
}

}  // namespace

TimeDebtDataThrottle::TimeDebtDataThrottle(double ratio, std::int64_t halfLife, BlockRange blocks, WaitRange waits,
                                           Clock clock) noexcept
    : decayCoefficient_(-std::numbers::ln2 / static_cast<double>(halfLife)),
      decayingCap_(ToUnsigned32((1.0 - 1.0 / ratio) / -decayCoefficient_)),
      minimumBlock_(blocks.minimum),
      blockCeiling_(blocks.ceiling),
      minimumWait_(waits.minimum),
      immediateCap_(waits.immediateCap),
      clock_(clock),
      block_(blocks.minimum),
      window_(blocks.minimum) {}

void TimeDebtDataThrottle::Start() {
  immediate_ = 0;
  decaying_ = 0;
  block_ = minimumBlock_;
  window_ = block_;
  lastAccounting_ = nextSendTime_ = clock_();
  largestWrite_ = 0;
  shrinkCount_ = 0;
  growCount_ = 0;
  if (policy_ != nullptr) policy_->Start();
}

void TimeDebtDataThrottle::End() {
  if (policy_ != nullptr) policy_->End();
}

void TimeDebtDataThrottle::Normalise() noexcept {
  // Overshoot of the immediate debt pays the decaying debt; excess beyond the
  // caps is forgiven, not carried.
  if (immediate_ < 0) {
    decaying_ += immediate_;
    immediate_ = 0;
  }
  if (immediate_ > immediateCap_) immediate_ = immediateCap_;
  if (decaying_ > static_cast<std::int64_t>(decayingCap_)) decaying_ = static_cast<std::int64_t>(decayingCap_);
  if (decaying_ < 0) decaying_ = 0;
}

std::int64_t TimeDebtDataThrottle::Wait() const noexcept {
  if (!decayEnabled_) return ToUnsigned32(static_cast<double>(immediate_));
  // Solve t = A + D (1 - 2^(-t / half-life)) by fixed-point iteration from A;
  // the step shrinks because D is capped below one half-life's worth.
  const double a = static_cast<double>(immediate_);
  const double d = static_cast<double>(decaying_);
  double t = a;
  double next = a;
  for (;;) {
    next = (a + d) - d * std::exp(t * decayCoefficient_);
    if (next - t < 10) break;
    t = next;
  }
  return ToUnsigned32(std::min(next, a + d));
}

void TimeDebtDataThrottle::Account(std::int64_t now, std::uint64_t sent, std::uint64_t offered) {
  immediate_ -= now - lastAccounting_;
  Normalise();
  lastAccounting_ = now;

  if (policy_ != nullptr) {
    TimeDebt debt{immediate_, decaying_};
    debt += policy_->Penalty(now, sent, offered);
    immediate_ = debt.Immediate;
    decaying_ = debt.Decaying;
    Normalise();
  }
  std::int64_t wait = Wait();

  if (sent > largestWrite_) {
    largestWrite_ = sent;
    shrinkCount_ = 0;
  }
  // Short writes that are still the largest ever: the socket cannot take a
  // whole block, so the block shrinks and never grows back past that size.
  if (sent < window_ && sent == largestWrite_ && ++shrinkCount_ == ResizeAfterWrites) {
    if (block_ / 2 >= minimumBlock_) block_ /= 2;
    shrinkCount_ = 0;
    blockCeiling_ = block_;
  }
  if (wait < minimumWait_ && sent == block_ && ++growCount_ == ResizeAfterWrites) {
    if (2 * block_ <= blockCeiling_) block_ *= 2;
    growCount_ = 0;
  }

  if (sent < window_) {
    window_ -= sent;
    nextSendTime_ = now + std::max(wait, minimumWait_);
  } else {
    window_ = block_;
    if (sent < BytesIn(minimumRate_, wait)) wait = TimeFor(sent, minimumRate_);
    nextSendTime_ = now + wait;
  }
}
