#include "Shared/Database/PropertyResultValueSet.h"

std::uint32_t HashPropertyResultText(UTF8Ref text) noexcept {
  std::uint32_t hash = 0;
  for (const char c : text.View()) hash = hash * 5 + static_cast<unsigned char>(c);
  return hash;
}

SharedPropertyResultValue InternPropertyResultValue(PropertyResultValueSet& set, UTF8Ref text, bool isFailure) {
  return *set.insert(std::make_shared<const PropertyResultValue>(text, isFailure)).first;
}
