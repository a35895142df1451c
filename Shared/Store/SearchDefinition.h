// An operator's stored search: conditions (components) joined by AND or OR,
// tagged with the kind of object searched for. Copies are deep.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <optional>
#include <vector>

using SearchFilterType = std::uint32_t;

// What a component tests; every other value is treated like KindPropertyID.
enum SearchComponentKind : std::int32_t {
  KindAnalysisID = -11,
  KindPropertyID = -10,
  KindGroupReference = -9,
  KindPropertyReference = -8,
  KindStaleRelevance = -7,
  KindIgnored = -6,
  KindGroupName = -5,
  KindRelevance = -4,
  KindAnyVisibleProperty = -2,
};

enum SearchComparison : std::uint32_t {
  ComparisonContains = 0,
  ComparisonDoesNotContain = 1,
  ComparisonEquals = 2,
  ComparisonDoesNotEqual = 3,
  ComparisonIsTrue = 4,
  ComparisonIsFalse = 5,
  ComparisonIsMember = 6,
  ComparisonIsNotMember = 7,
};

struct SearchComponent {
  std::int32_t kind = 0;
  std::uint32_t siteID = 0;
  std::uint32_t analysisID = 0;
  std::uint32_t propertyID = 0;
  // The former capability and comparison of a KindStaleRelevance component.
  std::int32_t alternativeKind = 0;
  std::uint32_t alternativeSiteID = 0;
  std::uint32_t alternativeAnalysisID = 0;
  std::uint32_t alternativePropertyID = 0;
  std::uint32_t comparison = 0;
  std::uint32_t alternativeComparison = 0;
  // For group components, the group name.
  AutoUString<UTF8> searchText;
  AutoUString<UTF8> relevance;
  AutoUString<UTF8> capabilityName;
  AutoUString<UTF8> propertyName;
  // searchText as a decimal number, 0 when it is not one.
  std::uint32_t searchNumber = 0;

  SearchComponent() = default;
  // From a capability tuple: the alternative members zero, the other texts empty.
  SearchComponent(std::int32_t kind, std::uint32_t siteID, std::uint32_t analysisID, std::uint32_t propertyID,
                  std::uint32_t comparison, UTF8Ref searchText);
};

struct SearchDefinition {
  SearchFilterType type = 0;
  // true: every component must hold; false: any one.
  bool joinByIntersection = false;
  std::vector<SearchComponent> components;
  // Four 7-bit characters packed big-endian.
  std::optional<std::uint32_t> domainID;

  // The bytes accounted for caches: 432 per component plus its four texts,
  // and 4 for a domain identifier.
  std::uint64_t GetMemorySize() const noexcept;
};
