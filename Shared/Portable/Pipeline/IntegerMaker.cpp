#include "Shared/Portable/Pipeline/IntegerMaker.h"

#include <limits>

template <typename Unsigned>
void UnsignedDecimalMaker<Unsigned>::Start() {
  digitSeen_ = false;
  invalid_ = false;
  value_ = 0;
}

template <typename Unsigned>
void UnsignedDecimalMaker<Unsigned>::Receive(ConstData range) {
  constexpr Unsigned max = std::numeric_limits<Unsigned>::max();
  for (const std::uint8_t* p = range.begin; p < range.end && !invalid_; ++p) {
    const std::uint8_t c = *p;
    if (c == ' ' || c == '\t') continue;
    if (c < '0' || c > '9') {
      invalid_ = true;
      continue;
    }
    const Unsigned digit = c - '0';
    digitSeen_ = true;
    if (value_ > (max - digit) / 10) {
      invalid_ = true;
      continue;
    }
    value_ = value_ * 10 + digit;
  }
}

template <typename Unsigned>
void UnsignedDecimalMaker<Unsigned>::End() {
  if (target_ != nullptr && digitSeen_ && !invalid_) *target_ = value_;
}

template class UnsignedDecimalMaker<std::uint32_t>;
template class UnsignedDecimalMaker<std::uint64_t>;
