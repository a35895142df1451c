#include "Shared/Portable/Files/DataCounter.h"

#include <limits>

void DataCounter::Start() {
  count_ = 0;
  overflow_ = false;
}

void DataCounter::Receive(ConstData range) { Add(range.Length()); }

void DataCounter::Add(std::uint64_t length) noexcept {
  constexpr std::uint64_t largest = std::numeric_limits<std::uint64_t>::max();
  if (length > largest - count_) {
    overflow_ = true;
    count_ = largest;
    return;
  }
  count_ += length;
}
