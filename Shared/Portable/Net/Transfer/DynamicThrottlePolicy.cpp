#include "Shared/Portable/Net/Transfer/DynamicThrottlePolicy.h"

#include "Shared/Portable/Net/Transfer/ThrottleRates.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::size_t SendLogLength = 1024;
constexpr std::uint64_t InitialCapacity = 1'073'741'824;
// The least useful TCP segment: capacity is never estimated below it.
constexpr std::uint64_t MinimumSegment = 552;

double LeastMaxRate() noexcept { return RateOf(1024, 1'000'000) / 10; }

}  // namespace

DynamicThrottlePolicy::DynamicThrottlePolicy(Clock clock, DataReceiver* traceSink)
    : clock_(clock), maxRate_(RateOf(std::numeric_limits<std::uint64_t>::max(), 1'000'000)), trace_(traceSink) {}

void DynamicThrottlePolicy::SetMaxRate(double rate) noexcept { maxRate_ = std::max(rate, LeastMaxRate()); }

void DynamicThrottlePolicy::SetBandwidthShare(double fraction) noexcept {
  share_ = std::clamp(fraction, 0.001, 1.0);
}

void DynamicThrottlePolicy::StartSending() {
  sendLog_.clear();
  delays_.Reset();
  lastSend_ = 0;
  startTime_ = clock_();
  bandwidth_ = RateOf(1024, 1'000'000);
  capacity_ = InitialCapacity;
  pendingLateness_ = {};
  largestWrite_ = 0;
  totalSent_ = 0;
  trace_.Start();
  trace_.Estimates(bandwidth_, capacity_, delays_.Latency());
}

void DynamicThrottlePolicy::EndSending() { trace_.End(); }

void DynamicThrottlePolicy::StartArrivals() {
  currentLateness_ = {};
  largestReport_ = 0;
  acknowledged_ = 0;
  lastMatchedWrite_ = 0;
  lastArrival_ = 0;
}

double DynamicThrottlePolicy::PricingRate() const noexcept {
  if (acknowledged_ == 0) return maxRate_;
  return std::min(bandwidth_ * share_, maxRate_);
}

std::uint64_t DynamicThrottlePolicy::InTransitAllowance() const noexcept {
  const double allowance = static_cast<double>(largestReport_ + capacity_) * share_;
  return BytesIn(allowance, 1);
}

TimeDebt DynamicThrottlePolicy::Penalty(std::int64_t now, std::uint64_t sent, std::uint64_t offered) {
  const std::int64_t elapsed = now - startTime_;
  if (sendLog_.size() == SendLogLength) sendLog_.pop_front();
  sendLog_.push_back({totalSent_, sent, elapsed});
  totalSent_ += sent;
  largestWrite_ = std::max(largestWrite_, sent);
  trace_.Write(totalSent_ - sent, sent, elapsed);

  TimeDebt result = pendingLateness_;
  pendingLateness_ = {};
  // Stalled: no report for four round trips (a client's stamps may make the
  // latency absurd, so the sum saturates).
  std::int64_t stallAfter = 0;
  if (__builtin_mul_overflow(delays_.Latency(), 4, &stallAfter) ||
      __builtin_add_overflow(stallAfter, lastArrival_, &stallAfter))
    stallAfter = std::numeric_limits<std::int64_t>::max();
  if (lastSend_ > stallAfter) {
    const TimeDebt stalling = StallingPenalty();
    trace_.Penalty(ThrottleTrace::Kind::Stalling, stalling);
    result += stalling;
  }
  lastSend_ = elapsed;

  const TimeDebt sending{TimeFor(sent, PricingRate()), 0};
  trace_.Penalty(ThrottleTrace::Kind::Sending, sending, sent);
  result += sending;
  const std::uint64_t unsent = offered > sent ? offered - sent : 0;
  const TimeDebt notSending = NotSendingPenalty(sent, unsent);
  trace_.Penalty(ThrottleTrace::Kind::NotSending, notSending, unsent);
  result += notSending;
  const std::uint64_t sentBefore = totalSent_ - sent;
  // A client may report more than was sent; nothing is then in transit.
  const std::uint64_t inTransit = sentBefore > acknowledged_ ? sentBefore - acknowledged_ : 0;
  const TimeDebt fullness = FullnessPenalty(inTransit);
  trace_.Penalty(ThrottleTrace::Kind::Fullness, fullness, inTransit);
  result += fullness;
  return result;
}

TimeDebt DynamicThrottlePolicy::NotSendingPenalty(std::uint64_t sent, std::uint64_t unsent) const noexcept {
  if (unsent == 0 || sent == largestWrite_) return {};
  const double rate = PricingRate();
  const std::int64_t largest = TimeFor(largestWrite_, rate);
  TimeDebt debt{largest, TimeFor(std::min(largestWrite_ - sent, unsent), rate)};
  // The socket took less than half of a short offer: a sign of a full path.
  if (unsent >= sent && sent + unsent <= largestWrite_) {
    const std::int64_t extra = largest > std::numeric_limits<std::int64_t>::max() / 100
                                   ? std::numeric_limits<std::int64_t>::max()
                                   : 100 * largest;
    debt += TimeDebt{0, extra};
  }
  return debt;
}

TimeDebt DynamicThrottlePolicy::FullnessPenalty(std::uint64_t inTransit) const noexcept {
  const std::uint64_t allowance = InTransitAllowance();
  if (acknowledged_ == 0 || inTransit <= allowance) return {};
  const std::int64_t half = TimeFor(inTransit - allowance, bandwidth_) / 2;
  return {half, half};
}

TimeDebt DynamicThrottlePolicy::StallingPenalty() const noexcept {
  const std::uint64_t inTransit = totalSent_ > acknowledged_ ? totalSent_ - acknowledged_ : 0;
  const std::uint64_t allowance = InTransitAllowance();
  if (acknowledged_ == 0 || inTransit <= allowance) return {};
  return {TimeFor(inTransit - allowance, bandwidth_) / 2, 0};
}

TimeDebt DynamicThrottlePolicy::LatenessPenalty(std::uint64_t position, std::int64_t late) const noexcept {
  if (acknowledged_ == 0) return {};
  const std::int64_t d = std::max<std::int64_t>(TimeFor(position, bandwidth_), 1);
  const std::int64_t q = std::min<std::int64_t>((2 * late) / d - 1, 10);
  if (q <= 0) return {};
  const double factor = static_cast<double>(q) / share_;
  const double decaying = factor * factor * static_cast<double>(d);
  constexpr double longest = 9223372036854775807.0;
  return {0, decaying >= longest ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(decaying)};
}

void DynamicThrottlePolicy::Arrival(std::uint64_t before, std::uint64_t count, std::uint64_t stamp) {
  const std::int64_t elapsed = clock_() - startTime_;
  acknowledged_ = before + count;
  lastArrival_ = elapsed;
  if (count == 0) return;
  largestReport_ = std::max(largestReport_, count);

  // The write the report falls in; reports that span two writes, or reach
  // bytes no longer (or not yet) logged, only move the acknowledged count.
  const SendRecord* record = nullptr;
  if (!sendLog_.empty() && before < sendLog_.back().before + sendLog_.back().bytes) {
    while (sendLog_.front().before + sendLog_.front().bytes <= before) sendLog_.pop_front();
    const SendRecord& front = sendLog_.front();
    if (front.before <= before && front.before + front.bytes >= before + count) record = &front;
  }
  trace_.Acknowledged(count);
  if (record == nullptr) return;

  const std::uint64_t position = acknowledged_ - record->before;
  const std::int64_t arrival = static_cast<std::int64_t>(stamp);
  const std::int64_t late = delays_.Forward(position, {record->elapsed, arrival});
  const std::int64_t back = delays_.Back({arrival, elapsed});

  const std::int64_t duration = elapsed - record->elapsed - back - late;
  const double sample = duration < 0 ? 0.0 : RateOf(position, duration);
  if (sample > bandwidth_) bandwidth_ = sample;

  const std::uint64_t reference = delays_.ReferencePosition();
  capacity_ = std::max(BytesIn(bandwidth_, delays_.Latency()), reference + MinimumSegment) - reference;
  trace_.Estimates(bandwidth_, capacity_, delays_.Latency());

  if (record->before != lastMatchedWrite_) {
    pendingLateness_ += currentLateness_;
    lastMatchedWrite_ = record->before;
  }
  currentLateness_ = LatenessPenalty(position, late);
  trace_.Penalty(ThrottleTrace::Kind::Lateness, currentLateness_, position, late);
}
