#include "Shared/Store/SearchDefinition.h"

#include "Shared/Portable/Numbers/IntegerParsing.h"

SearchComponent::SearchComponent(std::int32_t kind_, std::uint32_t siteID_, std::uint32_t analysisID_,
                                 std::uint32_t propertyID_, std::uint32_t comparison_, UTF8Ref searchText_)
    : kind(kind_),
      siteID(siteID_),
      analysisID(analysisID_),
      propertyID(propertyID_),
      comparison(comparison_),
      searchText(searchText_),
      searchNumber(ParseUnsigned32OrDefault(searchText_, 0)) {}

std::uint64_t SearchDefinition::GetMemorySize() const noexcept {
  std::uint64_t size = domainID ? 4 : 0;
  for (const SearchComponent& c : components)
    size += 432 + c.searchText.Length() + c.relevance.Length() + c.capabilityName.Length() + c.propertyName.Length();
  return size;
}
