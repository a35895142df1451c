// Small lookups on SITENAMEMAP: a site's stored name (the name with its
// version suffix) from its undecorated name or its SiteID, and the SiteIDs of
// the subscribed external sites. The statements are the same on every kind.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <vector>

class DatabaseConnection;

inline constexpr char SitenameOfUndecoratedNameSelect[] =
    "select Sitename from SITENAMEMAP where UndecoratedSitename = ?";
inline constexpr char SitenameOfSiteIDSelect[] = "select Sitename from SITENAMEMAP where SiteID = ?";
inline constexpr char SubscribedExternalSiteIDsSelect[] =
    "select SiteID from SITENAMEMAP where IsDeleted = 0 and IsUpgraded = 0 and UndecoratedSitename <> 'ActionSite'";

// Both raise NothingReturnedFromQuery for an unknown site.
AutoUString<UTF8> GetSitenameOfUndecoratedName(DatabaseConnection& connection, UTF8Ref undecoratedName);
AutoUString<UTF8> GetSitenameOfSiteID(DatabaseConnection& connection, std::int32_t siteID);

// In the order the database returns them.
std::vector<std::int32_t> FetchSubscribedExternalSiteIDs(DatabaseConnection& connection);
