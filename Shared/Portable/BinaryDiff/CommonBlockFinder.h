// Proposes pairs of positions where an old stream (A) and a new stream (B)
// may hold the same 32 bytes, for a difference maker that reads both in step.
// A candidate is only a hint, found through a shared hash table: the caller
// compares the bytes before the two positions and keeps only real matches.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"

#include <cstdint>
#include <vector>

// Positions count the bytes consumed from each stream: {a, b} proposes that
// the (up to) 32 bytes before a in A equal those before b in B. {0, 0} means
// no candidate.
struct CommonBlockPositions {
  std::uint32_t a = 0;
  std::uint32_t b = 0;

  bool Found() const noexcept { return a != 0 || b != 0; }
  bool operator==(const CommonBlockPositions&) const = default;
};

// One finder serves one comparison: its table (about 4 MB) and positions last
// across calls while the caller refills the windows.
class CommonBlockFinder {
public:
  CommonBlockFinder();

  // The caller skipped input up to these positions. A position beyond the
  // stream's current one becomes its position and its minimum, and its hash
  // starts afresh; table entries at or below a minimum are never proposed.
  void SetMinimumPositions(std::uint32_t a, std::uint32_t b);

  // Consumes bytes from the windows, advancing their begins, one of A then
  // one of B, and returns the first candidate; {0, 0} when a window runs out
  // first. When only one window has bytes, that stream is read alone against
  // the table as it stands, without adding to it.
  CommonBlockPositions FindCommonBlock(ConstData& windowA, ConstData& windowB);

private:
  struct Stream {
    std::uint32_t hash = 0;
    std::uint32_t position = 0;
    std::uint32_t minimum = 0;

    void Consume(std::uint8_t byte) noexcept;
  };

  CommonBlockPositions StepA(std::uint8_t byte) noexcept;
  CommonBlockPositions StepB(std::uint8_t byte) noexcept;
  CommonBlockPositions ReadAOnly(ConstData& window) noexcept;
  CommonBlockPositions ReadBOnly(ConstData& window) noexcept;

  Stream a_;
  Stream b_;
  // The last position written to each bucket, and whether A wrote it.
  std::vector<std::uint32_t> positions_;
  std::vector<bool> writtenByA_;
};
