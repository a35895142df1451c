// The containers of custom-site writer rights: one operator's grants on one
// custom site, the writers map (site, then operator name ignoring ASCII case)
// and the maps keyed by any site identity. None is locked: build one
// completely before sharing it, and never change it afterwards.
#pragma once

#include "Shared/CustomSites/CustomSiteName.h"
#include "Shared/Database/CustomSiteWriterGrant.h"
#include "Shared/Sites/SiteIdentity.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Store/Permissions/OperatorsByName.h"

#include <map>

// One operator's writer rights on one custom site, a grant per server.
struct CustomSiteWriterEntry {
  CustomSiteName site;
  AutoUString<UTF8> operatorName;
  CustomSiteWriterGrants grants;
};

// Operators' names ignore ASCII case, as logins match them.
using CustomSiteWritersOfSite = std::map<AutoUString<UTF8>, CustomSiteWriterEntry, OperatorNameLess>;
// Custom sites in CustomSiteName order, each with its writers by name.
using CustomSiteWritersMap = std::map<CustomSiteName, CustomSiteWritersOfSite>;

// Site keys ordered by alternative first, then within the alternative.
template <class T>
using SiteKeyMap = std::map<SiteIdentity, T, SiteIdentityLess>;
