// Parses a stream of decimal text into an unsigned integer. Blanks (space,
// TAB) are skipped anywhere, even between digits; any other non-digit or an
// overflow spoils the stream. End stores the value into the target only when a
// digit was seen and nothing spoiled it, so callers preset the target and
// compare.
#pragma once

#include "Shared/Portable/Pipeline/DataReceiver.h"

#include <cstdint>

template <typename Unsigned>
class UnsignedDecimalMaker : public DataReceiver {
public:
  UnsignedDecimalMaker() noexcept = default;
  explicit UnsignedDecimalMaker(Unsigned* target) noexcept : target_(target) {}

  // Where End stores the parsed value; none leaves the result unstored.
  void SetTarget(Unsigned* target) noexcept { target_ = target; }

  void Start() override;
  void Receive(ConstData range) override;
  void End() override;

private:
  bool digitSeen_ = false;
  bool invalid_ = false;
  Unsigned value_ = 0;
  Unsigned* target_ = nullptr;
};

extern template class UnsignedDecimalMaker<std::uint32_t>;
extern template class UnsignedDecimalMaker<std::uint64_t>;

class IntegerMaker : public UnsignedDecimalMaker<std::uint32_t> {
public:
  using UnsignedDecimalMaker::UnsignedDecimalMaker;
};

class Uint64Maker : public UnsignedDecimalMaker<std::uint64_t> {
public:
  using UnsignedDecimalMaker::UnsignedDecimalMaker;
};
