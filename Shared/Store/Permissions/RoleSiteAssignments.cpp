#include "Shared/Store/Permissions/RoleSiteAssignments.h"

#include <algorithm>

bool RoleSiteAssignments::Contains(const SiteIdentity& site) const { return sites_.contains(site); }

RoleSiteAccess RoleSiteAssignments::AccessOf(const SiteIdentity& site) const {
  const auto found = sites_.find(site);
  if (found == sites_.end()) throw SiteIDNotInRole();
  return found->second;
}

bool RoleSiteAssignments::IsOwner(const SiteIdentity& site) const { return AccessOf(site) == RoleSiteAccess::Owner; }
bool RoleSiteAssignments::IsReader(const SiteIdentity& site) const { return AccessOf(site) == RoleSiteAccess::Reader; }
bool RoleSiteAssignments::IsWriter(const SiteIdentity& site) const { return AccessOf(site) == RoleSiteAccess::Writer; }

void RoleSiteAssignments::Set(const SiteIdentity& site, RoleSiteAccess access) { sites_.insert_or_assign(site, access); }

void RoleSiteAssignments::Remove(const SiteIdentity& site) { sites_.erase(site); }

bool operator==(const RoleSiteAssignments& a, const RoleSiteAssignments& b) {
  const SiteIdentityLess less;
  return std::equal(a.sites_.begin(), a.sites_.end(), b.sites_.begin(), b.sites_.end(),
                    [&](const auto& x, const auto& y) {
                      return !less(x.first, y.first) && !less(y.first, x.first) && x.second == y.second;
                    });
}
