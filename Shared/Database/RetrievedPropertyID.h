// The identifier of a retrieved property, made from its object row, and the
// hash map from identifiers to property records that the property queries
// build. Identifiers are equal when all three numbers are.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>

struct RetrievedPropertyID {
  std::uint32_t first = 0;
  std::int32_t second = 0;
  std::uint32_t third = 0;
  friend bool operator==(const RetrievedPropertyID&, const RetrievedPropertyID&) = default;
};

// ((first << 16 | second) << 8) in 32 bits, or-ed with the third as 64 bits.
std::uint64_t HashRetrievedPropertyID(const RetrievedPropertyID& id) noexcept;

struct RetrievedPropertyIDHash {
  std::size_t operator()(const RetrievedPropertyID& id) const noexcept { return HashRetrievedPropertyID(id); }
};

// A lookup of an identifier the table does not hold, where the caller needs it.
class NoSuchRetrievedPropertyID : public DebuggableException {};

// Owned by its builder; built completely before other threads read it.
// Property is the retrieved-property record, which makes its empty value
// with Property::RetrievedPropertyEmpty().
template <class Property>
class RetrievedPropertyTable {
public:
  using Map = std::unordered_map<RetrievedPropertyID, Property, RetrievedPropertyIDHash>;

  typename Map::const_iterator Find(const RetrievedPropertyID& id) const { return map_.find(id); }
  typename Map::const_iterator End() const noexcept { return map_.end(); }
  Property& GetOrAdd(const RetrievedPropertyID& id) {
    auto found = map_.find(id);
    if (found == map_.end()) found = map_.emplace(id, Property::RetrievedPropertyEmpty()).first;
    return found->second;
  }
  void Clear() noexcept { map_.clear(); }
  std::size_t Size() const noexcept { return map_.size(); }

private:
  Map map_;
};
