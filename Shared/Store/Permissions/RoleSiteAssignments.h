// The sites a role grants, each with its access code: 0 writer, 1 reader,
// 2 owner. Ordered by site identity (kind, then value). Asking for the access
// of a site the role does not list raises SiteIDNotInRole.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Sites/SiteIdentity.h"

#include <cstdint>
#include <map>

// The role lists no access to the site asked about.
class SiteIDNotInRole : public DebuggableException {};

// The byte stored for a role's access to a site.
enum class RoleSiteAccess : std::uint8_t { Writer = 0, Reader = 1, Owner = 2 };

class RoleSiteAssignments {
public:
  using Map = std::map<SiteIdentity, RoleSiteAccess, SiteIdentityLess>;

  bool Contains(const SiteIdentity& site) const;
  bool IsOwner(const SiteIdentity& site) const;
  bool IsReader(const SiteIdentity& site) const;
  bool IsWriter(const SiteIdentity& site) const;

  // Inserts the site or replaces its code.
  void Set(const SiteIdentity& site, RoleSiteAccess access);
  // Nothing happens when the site is not listed.
  void Remove(const SiteIdentity& site);

  const Map& Sites() const noexcept { return sites_; }

  // Same sites in the same order with the same codes.
  friend bool operator==(const RoleSiteAssignments& a, const RoleSiteAssignments& b);
  friend bool operator!=(const RoleSiteAssignments& a, const RoleSiteAssignments& b) { return !(a == b); }

private:
  RoleSiteAccess AccessOf(const SiteIdentity& site) const;

  Map sites_;
};
