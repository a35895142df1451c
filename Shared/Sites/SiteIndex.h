// Translates between the ways the action site and the external sites are
// named: identifier, name, old identifier and URL. One index serves one
// request or task and is never shared between threads: a lookup by URL may
// learn the URL of a custom or operator site, mapping it to the action site
// of the server that hosts it.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// What the index takes from one row of the site map.
struct SiteIndexRow {
  // 0 external site, 1 action site, 3 custom site.
  std::uint32_t siteType = 0;
  std::uint32_t siteID = 0;
  // The site's old identifier; none means the identifier itself.
  std::optional<std::uint32_t> oldSiteID;
  AutoUString<UTF8> name;
  AutoUString<UTF8> url;
};

class SiteIndex {
public:
  // Enters the action site and the external sites of the rows, given in the
  // site map's order; a later row replaces an earlier one of the same key.
  // Call once, on a new index.
  void Build(const std::vector<SiteIndexRow>& siteMap);

  // Names match byte for byte, case included. NoSuchSiteID when absent.
  std::uint32_t GetSiteIDByName(UTF8Ref name) const;
  bool HasSiteName(UTF8Ref name) const;
  std::uint32_t GetSiteIDByOldID(std::uint32_t oldSiteID) const;
  bool HasOldSiteID(std::uint32_t oldSiteID) const;
  // A view into the index, valid while it lives.
  UTF8Ref GetSiteName(std::uint32_t siteID) const;
  AutoUString<UTF8> GetSiteURL(std::uint32_t siteID) const;
  bool HasSiteID(std::uint32_t siteID) const;

  // The URL's site, or else, for a "CustomSite_" or "opsite" URL on a server
  // whose action site is indexed, that action site (and the URL is learned).
  std::optional<std::uint32_t> FindSiteIDByURL(UTF8Ref url);
  std::uint32_t GetSiteIDByURL(UTF8Ref url);
  bool HasSiteURL(UTF8Ref url);

private:
  struct SiteEntry {
    AutoUString<UTF8> name;
    AutoUString<UTF8> url;
  };
  // URL keys hash from their last eight bytes; keys in one bucket are equal
  // when identical or when URLInfo judges them equivalent.
  using URLBucket = std::vector<std::pair<std::string, std::uint32_t>>;

  const std::uint32_t* LookUpURL(UTF8Ref url) const;
  void EnterURL(UTF8Ref url, std::uint32_t siteID);

  std::map<std::uint32_t, SiteEntry> byID_;
  std::map<std::string, std::uint32_t, std::less<>> byName_;
  std::map<std::uint32_t, std::uint32_t> byOldID_;
  std::unordered_map<std::uint64_t, URLBucket> byURL_;
};
