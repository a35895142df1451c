#include "Shared/Portable/Formatting/FormatOverrideTable.h"

#include <algorithm>

FormatOverrideTable::FormatOverrideTable(std::span<const FormatOverridePair> pairs) {
  entries_.reserve(pairs.size());
  for (const FormatOverridePair& pair : pairs)
    entries_.push_back(Entry{CopiedUString<UTF8>(pair.format), CopiedUString<UTF8>(pair.replacement)});
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    if (a.format < b.format) return true;
    if (b.format < a.format) return false;
    return a.replacement < b.replacement;
  });
}

FormatOverrideTable::FormatOverrideTable(std::initializer_list<FormatOverridePair> pairs)
    : FormatOverrideTable(std::span<const FormatOverridePair>(pairs.begin(), pairs.size())) {}

const FormatOverrideTable::Entry* FormatOverrideTable::Find(UTF8Ref format) const noexcept {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), format,
                             [](const Entry& entry, UTF8Ref f) { return entry.format.Ref() < f; });
  return it != entries_.end() && it->format.Ref() == format ? &*it : nullptr;
}

bool FormatOverrideTable::HasOverride(UTF8Ref format) const { return Find(format) != nullptr; }

UTF8Ref FormatOverrideTable::GetOverride(UTF8Ref format) const {
  const Entry* entry = Find(format);
  if (entry == nullptr) throw FormatOverrideNotFound();
  return entry->replacement.Ref();
}
