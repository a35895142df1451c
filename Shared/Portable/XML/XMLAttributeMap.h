// The attributes of an XML element as the readers hand them on: name to value,
// one value per name, ordered byte-wise (a prefix before its extensions).
// Lookups take a plain text range, so no key needs to be built to find one.
#pragma once

#include "Shared/Portable/Text/SharedUString.h"

#include <map>

struct XMLAttributeNameLess {
  using is_transparent = void;
  bool operator()(UTF8Ref a, UTF8Ref b) const noexcept { return a < b; }
};

using XMLAttributeMap = std::map<SharedUString, SharedUString, XMLAttributeNameLess>;
