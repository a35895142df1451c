// Keeps the lowest one-way delays seen on a paced download, from which the
// policy reads how late an arrival is and the latency of the path. A sample
// is a pair (x, y) of times on two clocks whose delay is y - x; the pair
// (0, 0) is empty. Two clocks drift, so a newer sample may be up to a
// thousandth of the time between them slower and still replace an older one.
#pragma once

#include <cstdint>
#include <vector>

struct DelaySample {
  std::int64_t x = 0;
  std::int64_t y = 0;

  bool Empty() const noexcept { return x == 0 && y == 0; }
  std::int64_t Delay() const noexcept { return y - x; }
};

// Whether `sample` may replace `held`: always over an empty held sample,
// never when it is itself empty.
bool IsNoWorse(const DelaySample& sample, const DelaySample& held) noexcept;

class DelayEstimator {
public:
  DelayEstimator();

  void Reset() noexcept;
  // How much later than the best seen a byte at `position` into its write
  // arrived; the sample is (elapsed at send, arrival stamp). Positions are
  // compared within 64-byte buckets.
  std::int64_t Forward(std::uint64_t position, const DelaySample& sample);
  // The same for the back channel; the sample is (arrival stamp, elapsed at
  // receipt).
  std::int64_t Back(const DelaySample& sample) noexcept;

  // The round trip of the best samples both ways; one hour until both exist.
  std::int64_t Latency() const noexcept;
  std::uint64_t ReferencePosition() const noexcept { return referencePosition_; }

private:
  DelaySample back_;
  DelaySample forward_;
  std::uint64_t referencePosition_ = 0;
  std::uint64_t largestPosition_ = 0;  // not a multiple of the bucket size
  DelaySample largestPair_;
  std::vector<DelaySample> buckets_;
};
