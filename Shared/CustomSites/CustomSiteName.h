// A custom site's name as operators gave it, with the store name derived from
// it ("CustomSite_" and the name made safe for a URL and a directory, at most
// 64 characters). Names compare without regard to ASCII case; the store name
// takes no part. A name that fails IsValidSiteName is refused on construction.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstddef>

class JSONWriter;

// No double quote, no line feed, at most 32 characters and no blank at the
// end; the empty name passes.
bool IsValidSiteName(UTF8Ref name) noexcept;

class CustomSiteName {
public:
  static constexpr std::size_t MaximumNameLength() noexcept { return 32; }
  static constexpr std::size_t MaximumStoreNameLength() noexcept { return 64; }

  // RequirementFailure for an invalid name, raised after the store name was
  // derived (a name too long is logged there first).
  explicit CustomSiteName(UTF8Ref name);

  UTF8Ref Name() const noexcept { return name_.Ref(); }
  UTF8Ref StoreName() const noexcept { return storeName_.Ref(); }

  // The name alone, as one JSON string value.
  void WriteJSON(JSONWriter& writer) const;
  // A copy of the name: the text by which logs and visitors show the site.
  AutoUString<UTF8> ToText() const { return name_; }

  friend bool operator==(const CustomSiteName& a, const CustomSiteName& b) noexcept;
  friend bool operator!=(const CustomSiteName& a, const CustomSiteName& b) noexcept { return !(a == b); }
  // ASCII case ignored, a proper prefix first: the order of maps and sets.
  friend bool operator<(const CustomSiteName& a, const CustomSiteName& b) noexcept;

private:
  AutoUString<UTF8> name_;
  AutoUString<UTF8> storeName_;
};

// The store name that a custom site of this name gets.
AutoUString<UTF8> CustomSiteStoreName(UTF8Ref name);

// The URL of the custom site on the server of the given site or server URL.
AutoUString<UTF8> CustomSiteURL(UTF8Ref url, const CustomSiteName& site);
