#include "Shared/Portable/BinaryDiff/CommonBlockFinder.h"

namespace {

// A prime, so the hashes of regular data spread over the whole table.
constexpr std::uint32_t BucketCount = 1000003;
// A is sampled at every 4th position and B at every 5th: a common block of 52
// bytes or more always holds a pair of samples over the same 32 bytes.
constexpr std::uint32_t SampleStepA = 4;
constexpr std::uint32_t SampleStepB = 5;

}  // namespace

CommonBlockFinder::CommonBlockFinder() : positions_(BucketCount, 0), writtenByA_(BucketCount, false) {}

// Doubling pushes each byte one bit further up, so after 32 more bytes it no
// longer counts: the hash covers the last 32 bytes.
void CommonBlockFinder::Stream::Consume(std::uint8_t byte) noexcept {
  hash = byte + 2 * hash;
  ++position;
}

void CommonBlockFinder::SetMinimumPositions(std::uint32_t a, std::uint32_t b) {
  if (a > a_.position) a_ = Stream{0, a, a};
  if (b > b_.position) b_ = Stream{0, b, b};
}

CommonBlockPositions CommonBlockFinder::FindCommonBlock(ConstData& windowA, ConstData& windowB) {
  if (windowA.Empty()) return ReadBOnly(windowB);
  if (windowB.Empty()) return ReadAOnly(windowA);
  while (!windowA.Empty() && !windowB.Empty()) {
    if (const CommonBlockPositions found = StepA(*windowA.begin++); found.Found()) return found;
    if (const CommonBlockPositions found = StepB(*windowB.begin++); found.Found()) return found;
  }
  return {};
}

CommonBlockPositions CommonBlockFinder::StepA(std::uint8_t byte) noexcept {
  a_.Consume(byte);
  if (a_.position % SampleStepA != 0) return {};
  const std::uint32_t bucket = a_.hash % BucketCount;
  const std::uint32_t old = positions_[bucket];
  const bool wasA = writtenByA_[bucket];
  positions_[bucket] = a_.position;
  writtenByA_[bucket] = true;
  if (old > b_.minimum && !wasA) return {a_.position, old};
  return {};
}

CommonBlockPositions CommonBlockFinder::StepB(std::uint8_t byte) noexcept {
  b_.Consume(byte);
  if (b_.position % SampleStepB != 0) return {};
  const std::uint32_t bucket = b_.hash % BucketCount;
  const std::uint32_t old = positions_[bucket];
  const bool wasA = writtenByA_[bucket];
  positions_[bucket] = b_.position;
  writtenByA_[bucket] = false;
  if (old > a_.minimum && wasA) return {old, b_.position};
  return {};
}

CommonBlockPositions CommonBlockFinder::ReadAOnly(ConstData& window) noexcept {
  while (!window.Empty()) {
    a_.Consume(*window.begin++);
    if (a_.position % SampleStepA != 0) continue;
    const std::uint32_t bucket = a_.hash % BucketCount;
    const std::uint32_t old = positions_[bucket];
    if (old > b_.minimum && !writtenByA_[bucket]) return {a_.position, old};
  }
  return {};
}

// An entry of A never equals A's minimum (after a skip A writes only above
// it), so the ">=" below agrees with the paired step's ">".
CommonBlockPositions CommonBlockFinder::ReadBOnly(ConstData& window) noexcept {
  while (!window.Empty()) {
    b_.Consume(*window.begin++);
    if (b_.position % SampleStepB != 0) continue;
    const std::uint32_t bucket = b_.hash % BucketCount;
    const std::uint32_t old = positions_[bucket];
    if (old >= a_.minimum && writtenByA_[bucket]) return {old, b_.position};
  }
  return {};
}
