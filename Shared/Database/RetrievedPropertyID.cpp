#include "Shared/Database/RetrievedPropertyID.h"

std::uint64_t HashRetrievedPropertyID(const RetrievedPropertyID& id) noexcept {
  const std::uint32_t high = ((id.first << 16) | static_cast<std::uint32_t>(id.second)) << 8;
  return static_cast<std::uint64_t>(high) | id.third;
}
