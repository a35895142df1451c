#include "Shared/Portable/Net/Transfer/TimeDebtPolicy.h"

#include <limits>

namespace {

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) noexcept {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

}  // namespace

TimeDebt& TimeDebt::operator+=(const TimeDebt& other) noexcept {
  Immediate = SaturatingAdd(Immediate, other.Immediate);
  Decaying = SaturatingAdd(Decaying, other.Decaying);
  return *this;
}

TimeDebt TimeDebtPolicy::Penalty(std::int64_t now, std::uint64_t sent, std::uint64_t offered) {
  (void)now;
  (void)sent;
  (void)offered;
  return TimeDebt{20000, 0};
}
