#include "Shared/Sites/ActionSiteCustomSiteFilters.h"

#include "Shared/Sites/IssuingFields.h"

#include <algorithm>

namespace {

// Names compare without regard to ASCII case, as custom site names do everywhere.
bool IssuedIntoOneOf(const DatabaseObject& object, const std::vector<CustomSiteName>& sites) {
  const IssuingFields issuing(object);
  return issuing.IsCustomSite() &&
         std::find(sites.begin(), sites.end(), issuing.GetCustomSiteName()) != sites.end();
}

}  // namespace

void ActionSiteCustomSitesFilesFilter::Row(const DatabaseObject& object) {
  if (object.ParentID != 1 && object.HasIdentity() && object.ContentType == 2 && IssuedIntoOneOf(object, *sites_))
    Insert(object);
}

void ActionSiteCustomSitesRemedoFilter::Row(const DatabaseObject& object) {
  if (object.ParentID != 1 && object.IsRemedo && IssuedIntoOneOf(object, *sites_)) Insert(object);
}
