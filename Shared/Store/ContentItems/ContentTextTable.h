// Texts stored for content under a site: display names and the like, keyed by
// site and by a text key such as "Remedo_12_Name". A lookup that finds nothing
// gives the caller's default, so content without an entry shows its own text.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Sites/SiteIdentity.h"

#include <map>
#include <string>
#include <utility>

class ContentTextTable {
public:
  // Replaces an earlier text of the same site and key.
  void Set(const SiteIdentity& site, UTF8Ref key, UTF8Ref text);
  // The text stored for the key under that site, or the default text.
  AutoUString<UTF8> Lookup(const SiteIdentity& site, UTF8Ref key, UTF8Ref defaultText) const;

private:
  struct KeyLess {
    bool operator()(const std::pair<SiteIdentity, std::string>& a,
                    const std::pair<SiteIdentity, std::string>& b) const noexcept;
  };

  std::map<std::pair<SiteIdentity, std::string>, std::string, KeyLess> texts_;
};
