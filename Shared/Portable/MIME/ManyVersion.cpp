#include "Shared/Portable/MIME/ManyVersion.h"

#include "Shared/Portable/Numbers/IntegerFormatting.h"

#include <algorithm>
#include <stdexcept>

ManyVersion::ManyVersion(std::initializer_list<std::uint32_t> counters) : counters_(counters) {
  if (counters_.size() > MaximumCounters) throw std::length_error("ManyVersion holds at most 128 counters");
}

std::uint32_t ManyVersion::Counter(std::size_t index) const noexcept {
  return index < counters_.size() ? counters_[index] : 0;
}

void ManyVersion::SetCounter(std::size_t index, std::uint32_t value) {
  if (index >= MaximumCounters) throw std::out_of_range("ManyVersion holds at most 128 counters");
  if (index >= counters_.size()) counters_.resize(index + 1, 0);
  counters_[index] = value;
}

bool ManyVersion::IsZero() const noexcept {
  return std::all_of(counters_.begin(), counters_.end(), [](std::uint32_t c) { return c == 0; });
}

AutoUString<UTF8> ManyVersion::ToText() const {
  std::size_t used = counters_.size();
  while (used != 0 && counters_[used - 1] == 0) --used;
  AutoUString<UTF8> text;
  for (std::size_t i = 0; i < used; ++i) {
    if (i != 0) text.Append(',');
    text.Append(FormatDecimalU32(counters_[i], 1).Ref());
  }
  return text;
}

bool operator==(const ManyVersion& a, const ManyVersion& b) noexcept {
  const std::size_t n = std::max(a.counters_.size(), b.counters_.size());
  for (std::size_t i = 0; i < n; ++i)
    if (a.Counter(i) != b.Counter(i)) return false;
  return true;
}
