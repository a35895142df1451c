// Counts the bytes of a stream and drops them. A count that would pass the
// 64-bit range stays at the largest value with the overflow flag set.
#pragma once

#include "Shared/Portable/Pipeline/DataReceiver.h"

#include <cstdint>

class DataCounter : public DataReceiver {
public:
  void Start() override;
  void Receive(ConstData range) override;
  void End() override {}

  // Adds a length as Receive would; lets a caller count without the bytes.
  void Add(std::uint64_t length) noexcept;

  std::uint64_t Count() const noexcept { return count_; }
  bool Overflowed() const noexcept { return overflow_; }

private:
  std::uint64_t count_ = 0;
  bool overflow_ = false;
};
