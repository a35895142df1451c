// The site name map and the lookups between a site's URL, its names and its
// SITES identifier. A SITES identifier is the SITENAMEMAP SiteID read as
// unsigned 32-bit for the action site and external sites, the CUSTOM_SITES
// SiteID for custom sites, and OperatorSiteID(UserID) for operator sites.
// Every statement is the same on every kind; texts are bound, never pasted.
#pragma once

#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

class DatabaseConnection;
class Masthead;

struct SiteNameMapEntry {
  AutoUString<UTF8> siteURL;
  AutoUString<UTF8> sitename;
  AutoUString<UTF8> undecoratedSitename;
  std::int32_t siteID = 0;
};

// Keyed by SiteURL, in byte order.
using SiteNameMap = std::map<std::string, SiteNameMapEntry>;

inline constexpr char SiteNameMapSelect[] = "SELECT SiteURL, Sitename, UndecoratedSitename, SiteID FROM SITENAMEMAP";
inline constexpr char ActionSiteIDSelect[] = "select SiteID from SITENAMEMAP where Sitename = 'ActionSite'";
inline constexpr char SiteIDOfUndecoratedNameSelect[] = "select SiteID from SITENAMEMAP where UndecoratedSitename = ?";
inline constexpr char SiteNameOfIDSelect[] = "select Name from SITES where ID = ?";
inline constexpr char SiteNameMapIDOfURLSelect[] = "select SiteID from SITENAMEMAP where SiteURL = ?";
inline constexpr char CustomSitesSelect[] = "select SiteID, Sitename from CUSTOM_SITES";
inline constexpr char OperatorMastheadNamesSelect[] = "select UserID, MastheadUsername from USERINFO";
inline constexpr char FileOnlyCustomSiteAuthorizationSelect[] =
    "select 1 from FILEONLY_CUSTOM_SITE_AUTHORIZATIONS where Sitename = ?";
inline constexpr char SubscribedSiteURLSelect[] = "select URL from SITES where URL = ? and IsDeleted = 0";

constexpr std::uint64_t OperatorSiteID(std::uint32_t userID) noexcept { return 4294967296ull + userID; }

// Clears the map first; deleted sites are included, and a later row of the
// same URL replaces an earlier one. A failed fetch may leave it part filled.
void LoadSiteNameMap(DatabaseConnection& connection, SiteNameMap& map);

// 0 when there is no action site row.
std::int32_t GetActionSiteID(DatabaseConnection& connection);
// NothingReturnedFromQuery when no site has the name.
std::int32_t GetSiteIDByUndecoratedName(DatabaseConnection& connection, UTF8Ref undecoratedName);
// Empty when no site has the identifier.
AutoUString<UTF8> GetSiteNameByID(DatabaseConnection& connection, std::uint64_t siteID);

// The site name map first, then the custom sites, then the operator sites
// on this deployment's gather server; mailbox sites are never found. A
// custom site row whose name is invalid raises RequirementFailure.
std::optional<std::uint64_t> FindSiteIDByURL(DatabaseConnection& connection, UTF8Ref url);
std::optional<std::uint64_t> FindSiteNameMapIDByURL(DatabaseConnection& connection, UTF8Ref url);
std::optional<std::uint64_t> FindCustomSiteIDByURL(DatabaseConnection& connection, const Masthead& masthead,
                                                   UTF8Ref url);
std::optional<std::uint64_t> FindOperatorSiteIDByURL(DatabaseConnection& connection, const Masthead& masthead,
                                                     UTF8Ref url);

// Whether the custom site that the URL's last component names
// ("...CustomSite_<name>") may be gathered as files only. URLHasNoLastComponent
// for a URL without one; false without a query for other sites.
bool HasFileOnlyCustomSiteAuthorization(DatabaseConnection& connection, UTF8Ref url);

// A SITES row that is not deleted has exactly this URL (letter case counts,
// whatever the database's collation).
bool IsSubscribedSiteURL(DatabaseConnection& connection, UTF8Ref url);

// The masthead's "x-remedo-site-gather-url"; a view over the masthead.
URLInfo GetSiteGatherURL(const Masthead& masthead);
