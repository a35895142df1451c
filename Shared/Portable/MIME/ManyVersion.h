// A version vector: up to 128 unsigned counters, one per contributor. Missing
// trailing counters count as zeros, so {1, 2} equals {1, 2, 0}; the text form
// leaves trailing zeros out ("1,2"), and an all-zero vector writes nothing.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

class ManyVersion {
public:
  static constexpr std::size_t MaximumCounters = 128;

  ManyVersion() = default;
  // Raises std::length_error for more than 128 counters.
  ManyVersion(std::initializer_list<std::uint32_t> counters);

  // The counter at the index; 0 beyond the stored ones.
  std::uint32_t Counter(std::size_t index) const noexcept;
  // Raises std::out_of_range for an index of 128 or more.
  void SetCounter(std::size_t index, std::uint32_t value);

  bool IsZero() const noexcept;
  // Decimal counters separated by commas, trailing zeros left out.
  AutoUString<UTF8> ToText() const;

  friend bool operator==(const ManyVersion& a, const ManyVersion& b) noexcept;

private:
  std::vector<std::uint32_t> counters_;
};
