#include "Shared/Portable/Net/Transfer/DelayEstimator.h"

#include <algorithm>

namespace {

constexpr std::uint64_t BucketSize = 64;
constexpr std::int64_t UnknownLatency = 3'600'000'000;

}  // namespace

bool IsNoWorse(const DelaySample& sample, const DelaySample& held) noexcept {
  if (held.Empty()) return true;
  if (sample.Empty()) return false;
  return held.Delay() - sample.Delay() >= (held.y - sample.y) / 1000;
}

DelayEstimator::DelayEstimator() { buckets_.reserve(128); }

void DelayEstimator::Reset() noexcept {
  back_ = {};
  forward_ = {};
  referencePosition_ = 0;
  largestPosition_ = 0;
  largestPair_ = {};
  buckets_.clear();
}

std::int64_t DelayEstimator::Forward(std::uint64_t position, const DelaySample& sample) {
  const std::size_t index = static_cast<std::size_t>(position / BucketSize);
  const bool aligned = position % BucketSize == 0;
  if (buckets_.size() < index + 1) buckets_.resize(index + 1);

  if (!aligned && position > largestPosition_) {
    largestPosition_ = position;
    largestPair_ = sample;
  }
  if (IsNoWorse(sample, forward_)) {
    forward_ = sample;
    referencePosition_ = position;
  }
  // A byte further into a write cannot arrive sooner than one before it, so a
  // better sample also improves every bucket below it.
  for (std::size_t i = index + 1; i-- > 0;) {
    if (!IsNoWorse(sample, buckets_[i])) break;
    buckets_[i] = sample;
  }
  if (position >= largestPosition_ && IsNoWorse(sample, largestPair_)) largestPair_ = sample;

  if (aligned) return sample.Delay() - buckets_[index].Delay();
  const bool nextBucketUsable = index + 1 < buckets_.size() && (index + 1) * BucketSize <= largestPosition_;
  const DelaySample& following = nextBucketUsable ? buckets_[index + 1] : largestPair_;
  return std::max<std::int64_t>(sample.Delay() - following.Delay(), 0);
}

std::int64_t DelayEstimator::Back(const DelaySample& sample) noexcept {
  if (IsNoWorse(sample, back_)) back_ = sample;
  return sample.Delay() - back_.Delay();
}

std::int64_t DelayEstimator::Latency() const noexcept {
  if (forward_.Empty() || back_.Empty()) return UnknownLatency;
  return std::max<std::int64_t>(forward_.Delay() + back_.Delay(), 1);
}
