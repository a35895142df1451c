#include "Shared/Store/Permissions/SitePermissionLevel.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace {

// Sorted by name, for the binary search.
constexpr std::array<std::pair<std::string_view, SitePermissionLevel>, 4> levelsByName{{
    {"None", SitePermissionLevel::None},
    {"Owner", SitePermissionLevel::Owner},
    {"Reader", SitePermissionLevel::Reader},
    {"Writer", SitePermissionLevel::Writer},
}};

}  // namespace

UTF8Ref SitePermissionLevelName(SitePermissionLevel level) noexcept {
  switch (level) {
    case SitePermissionLevel::None:
      return "None";
    case SitePermissionLevel::Reader:
      return "Reader";
    case SitePermissionLevel::Writer:
      return "Writer";
    case SitePermissionLevel::Owner:
      return "Owner";
  }
  return "NoPermission";
}

SitePermissionLevel SitePermissionLevelFromName(UTF8Ref name) noexcept {
  const auto found = std::lower_bound(levelsByName.begin(), levelsByName.end(), name.View(),
                                      [](const auto& entry, std::string_view text) { return entry.first < text; });
  if (found == levelsByName.end() || found->first != name.View()) return SitePermissionLevel::None;
  return found->second;
}

RoleSiteAccess RoleSiteCodeFromPermissionLevel(SitePermissionLevel level) noexcept {
  switch (level) {
    case SitePermissionLevel::Writer:
      return RoleSiteAccess::Writer;
    case SitePermissionLevel::Owner:
      return RoleSiteAccess::Owner;
    case SitePermissionLevel::None:
    case SitePermissionLevel::Reader:
      break;
  }
  return RoleSiteAccess::Reader;
}
