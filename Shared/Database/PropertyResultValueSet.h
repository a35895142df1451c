// Interning of property-result values, so that equal values read from many
// results share one object. A set belongs to one reader or one query and has
// no lock: it must not be used by two threads at once.
#pragma once

#include "Shared/Database/PropertyResultValue.h"

#include <cstddef>
#include <cstdint>
#include <unordered_set>

// Over the text's bytes, h = h * 5 + byte in 32 bits; the failure mark is not
// hashed.
std::uint32_t HashPropertyResultText(UTF8Ref text) noexcept;

struct PropertyResultValueHash {
  std::size_t operator()(const SharedPropertyResultValue& value) const noexcept {
    return HashPropertyResultText(value->Text());
  }
};

struct PropertyResultValueEqual {
  bool operator()(const SharedPropertyResultValue& a, const SharedPropertyResultValue& b) const noexcept {
    return *a == *b;
  }
};

using PropertyResultValueSet =
    std::unordered_set<SharedPropertyResultValue, PropertyResultValueHash, PropertyResultValueEqual>;

// The set's value equal to (text, isFailure), added when there is none.
SharedPropertyResultValue InternPropertyResultValue(PropertyResultValueSet& set, UTF8Ref text, bool isFailure);
