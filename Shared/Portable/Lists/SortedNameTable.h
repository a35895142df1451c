// A constant lookup table of {key, value} rows sorted by key in ascending byte
// order and ended by a row whose key is null; that last row's value is what a
// lookup of any absent key gives. Keys are compared bytewise, so a key that
// differs only in letter case misses. The rows must outlive the table.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

// Compares a zero-terminated key with bytes of given length, as unsigned
// bytes; a key that is a prefix of the bytes sorts first, and the other way
// round. Negative, zero or positive.
inline int CompareCStringToData(const char* key, ConstData data) noexcept {
  const std::size_t keyLength = std::strlen(key);
  const std::size_t common = std::min(keyLength, data.Length());
  const int bytes = common == 0 ? 0 : std::memcmp(key, data.begin, common);
  if (bytes != 0) return bytes;
  return keyLength < data.Length() ? -1 : keyLength > data.Length() ? 1 : 0;
}

template <class Value>
struct SortedNameRow {
  const char* key;
  Value value;
};

template <class Value>
class SortedNameTable {
public:
  using Row = SortedNameRow<Value>;

  // The descriptor of the rows: their end is the first row whose key is null.
  explicit SortedNameTable(const Row* rows) noexcept : rows_(rows), end_(rows) {
    while (end_->key != nullptr) ++end_;
  }

  // The value of the row whose key equals the text, else the default.
  const Value& Find(UTF8Ref key) const noexcept {
    const ConstData data = key.AsData();
    const Row* row = std::lower_bound(rows_, end_, data, [](const Row& candidate, ConstData text) {
      return CompareCStringToData(candidate.key, text) < 0;
    });
    return row != end_ && CompareCStringToData(row->key, data) == 0 ? row->value : Default();
  }
  const Value& Default() const noexcept { return end_->value; }

  const Row* begin() const noexcept { return rows_; }
  const Row* end() const noexcept { return end_; }
  std::size_t Size() const noexcept { return static_cast<std::size_t>(end_ - rows_); }

private:
  const Row* rows_;
  const Row* end_;
};
