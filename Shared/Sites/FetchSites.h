// Lists every site of the server: the rows of SITENAMEMAP, then the custom
// sites (SiteID 0, a URL on the action site's server), deleted ones only when
// asked. A row that cannot be converted (a custom site name that is not
// valid, a subscription group that does not parse) ends the whole query.
#pragma once

#include "Shared/Database/RowReceiver.h"
#include "Shared/Sites/CustomSiteWriters.h"
#include "Shared/Sites/ORVSite.h"

#include <string_view>

class DatabaseConnection;
class ServerDataContext;

struct FetchSitesCall {
  static constexpr std::string_view SQLServer = "{call fetch_sites(?)}";
  static constexpr std::string_view Relda = SQLServer;
  static constexpr std::string_view PostgreSQL = "SELECT * FROM fetch_sites(?)";
};

// External and action sites by SiteID, custom sites by name.
using SiteMap = SiteKeyMap<ORVSite>;

// A database failure leaves without EndRows.
void FetchSites(DatabaseConnection& connection, RowReceiver<ORVSite>& receiver, bool includeUnsubscribed);

// Enters each site into a map the caller owns; a later site of the same key
// replaces the earlier one.
class MakeSiteMap : public RowReceiver<ORVSite> {
public:
  explicit MakeSiteMap(SiteMap& map) noexcept : map_(&map) {}

  void Row(const ORVSite& site) override;

private:
  SiteMap* map_;
};

void FetchSiteMap(DatabaseConnection& connection, SiteMap& map, bool includeUnsubscribed);

// GET "sites", URL parameter "includeUnsubscribed" (default false). Body: one
// site row per site, then 0x00.
void ServeSites(const ServerDataContext& context);
