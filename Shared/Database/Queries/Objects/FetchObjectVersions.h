// Reads one stored object of the deployment's own sites back as a
// DatabaseObject: its latest version, with the version range from VERSIONS.
// Deleted objects are returned too (ParentID 1); callers that show current
// content leave them out.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"
#include "Shared/Store/DatabaseObject.h"

#include <cstdint>
#include <optional>
#include <string_view>

class DatabaseConnection;

struct FetchObjectVersionsStatement {
  // The same text serves every database kind; " and P.Sitename = ?" follows
  // when the caller names the site that must hold the object.
  static constexpr std::string_view Text =
      "select S.SiteID, P.ID, V.FirstVersion, V.LatestVersion, P.ParentID, P.CreationTime, P.Username, "
      "P.ContentType, P.Name, P.Fields from VERSIONS V, LOCAL_OBJECT_DEFS P, SITENAMEMAP S where V.Sitename = "
      "'ActionSite' and S.Sitename = 'ActionSite' and P.ID = V.ID and P.IsRemedo = ? and P.Version = "
      "V.LatestVersion and P.ID = ?";
  static constexpr std::string_view SiteCondition = " and P.Sitename = ?";
};

namespace ObjectStore {

// None when there is no such object (asked with the other IsRemedo flag, an
// object is not found either). Two rows raise UnexpectedResultsException.
// The object's Sitename is "ActionSite" and its IsRemedo the flag asked for.
std::optional<DatabaseObject> FetchObjectVersions(DatabaseConnection& connection, std::uint32_t id, bool isRemedo,
                                                  std::optional<UTF8Ref> siteName = std::nullopt);

// FetchObjectVersions without a site name into `object`;
// NothingReturnedFromQuery when there is none.
void FetchObject(DatabaseConnection& connection, std::uint32_t id, bool isRemedo, DatabaseObject& object);

}  // namespace ObjectStore
