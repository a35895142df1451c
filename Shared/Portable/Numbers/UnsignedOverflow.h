// Tests made before an unsigned addition or multiplication, so that parsers
// and size computations never wrap silently: each is true when the exact
// result fits the width.
#pragma once

#include <cstdint>
#include <limits>

constexpr bool CanAddUnsigned32(std::uint32_t a, std::uint32_t b) noexcept {
  return a <= std::numeric_limits<std::uint32_t>::max() - b;
}
constexpr bool CanAddUnsigned64(std::uint64_t a, std::uint64_t b) noexcept {
  return a <= std::numeric_limits<std::uint64_t>::max() - b;
}
constexpr bool CanMultiplyUnsigned32(std::uint32_t a, std::uint32_t b) noexcept {
  return a == 0 || b <= std::numeric_limits<std::uint32_t>::max() / a;
}
constexpr bool CanMultiplyUnsigned64(std::uint64_t a, std::uint64_t b) noexcept {
  return a == 0 || b <= std::numeric_limits<std::uint64_t>::max() / a;
}
constexpr bool IsAllOnes32(std::uint32_t a) noexcept { return a == 0xFFFFFFFFu; }
