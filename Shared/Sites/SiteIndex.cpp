#include "Shared/Sites/SiteIndex.h"

#include "Shared/CustomSites/BaseURL.h"
#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Sites/SiteIdentity.h"
#include "Shared/Store/SiteStoreNames.h"

#include <algorithm>

namespace {

constexpr std::uint32_t ExternalSiteType = 0;
constexpr std::uint32_t ActionSiteType = 1;

// URLs of one server differ mostly at their end, so the last eight bytes
// spread them well, while URLs that differ only earlier (in the case of the
// host, say) meet in one bucket where equivalence decides.
std::uint64_t URLHash(UTF8Ref url) noexcept {
  const std::string_view text = url.View();
  const std::size_t start = text.size() > 8 ? text.size() - 8 : 0;
  std::uint64_t hash = 0;
  for (std::size_t i = start; i < text.size(); ++i) hash = hash * 16 + static_cast<unsigned char>(text[i]);
  return hash;
}

bool SameURL(std::string_view a, UTF8Ref b) noexcept {
  return a == b.View() || URLInfo(UTF8Ref(a)).Equivalent(URLInfo(b));
}

}  // namespace

void SiteIndex::Build(const std::vector<SiteIndexRow>& siteMap) {
  for (const SiteIndexRow& row : siteMap) {
    if (row.siteType != ExternalSiteType && row.siteType != ActionSiteType) continue;
    byID_.insert_or_assign(row.siteID, SiteEntry{row.name, row.url});
    byName_.insert_or_assign(row.name.Ref().ToStdString(), row.siteID);
    EnterURL(row.url.Ref(), row.siteID);
    byOldID_.insert_or_assign(row.oldSiteID.value_or(row.siteID), row.siteID);
  }
}

std::uint32_t SiteIndex::GetSiteIDByName(UTF8Ref name) const {
  const auto found = byName_.find(name.View());
  if (found == byName_.end()) throw NoSuchSiteID(name);
  return found->second;
}

bool SiteIndex::HasSiteName(UTF8Ref name) const { return byName_.find(name.View()) != byName_.end(); }

std::uint32_t SiteIndex::GetSiteIDByOldID(std::uint32_t oldSiteID) const {
  const auto found = byOldID_.find(oldSiteID);
  if (found == byOldID_.end()) throw NoSuchSiteID(std::uint64_t{oldSiteID});
  return found->second;
}

bool SiteIndex::HasOldSiteID(std::uint32_t oldSiteID) const { return byOldID_.contains(oldSiteID); }

UTF8Ref SiteIndex::GetSiteName(std::uint32_t siteID) const {
  const auto found = byID_.find(siteID);
  if (found == byID_.end()) throw NoSuchSiteID(std::uint64_t{siteID});
  return found->second.name.Ref();
}

AutoUString<UTF8> SiteIndex::GetSiteURL(std::uint32_t siteID) const {
  const auto found = byID_.find(siteID);
  if (found == byID_.end()) throw NoSuchSiteID(std::uint64_t{siteID});
  return found->second.url;
}

bool SiteIndex::HasSiteID(std::uint32_t siteID) const { return byID_.contains(siteID); }

std::optional<std::uint32_t> SiteIndex::FindSiteIDByURL(UTF8Ref url) {
  if (const std::uint32_t* id = LookUpURL(url)) return *id;
  const BaseURL base(url);
  const UTF8Ref storeName = base.GetPath();
  if (storeName.Empty()) return std::nullopt;
  if (!IsCustomSiteStoreName(storeName) && !IsOperatorSiteStoreName(storeName)) return std::nullopt;
  const AutoUString<UTF8> actionSiteURL = BaseURL::ActionSiteURL(base);
  const std::uint32_t* actionSiteID = LookUpURL(actionSiteURL.Ref());
  if (actionSiteID == nullptr) return std::nullopt;
  const std::uint32_t siteID = *actionSiteID;
  EnterURL(url, siteID);
  return siteID;
}

std::uint32_t SiteIndex::GetSiteIDByURL(UTF8Ref url) {
  const std::optional<std::uint32_t> id = FindSiteIDByURL(url);
  if (!id) throw NoSuchSiteID(url);
  return *id;
}

bool SiteIndex::HasSiteURL(UTF8Ref url) { return FindSiteIDByURL(url).has_value(); }

const std::uint32_t* SiteIndex::LookUpURL(UTF8Ref url) const {
  const auto bucket = byURL_.find(URLHash(url));
  if (bucket == byURL_.end()) return nullptr;
  for (const auto& [key, siteID] : bucket->second)
    if (SameURL(key, url)) return &siteID;
  return nullptr;
}

void SiteIndex::EnterURL(UTF8Ref url, std::uint32_t siteID) {
  URLBucket& bucket = byURL_[URLHash(url)];
  const auto present =
      std::find_if(bucket.begin(), bucket.end(), [&](const auto& entry) { return SameURL(entry.first, url); });
  if (present != bucket.end())
    present->second = siteID;
  else
    bucket.emplace_back(url.ToStdString(), siteID);
}
