// Stores the listing and full-site data of a site this server publishes, with
// its version and version vector, in the server's own SITE_LISTINGS row for
// the site (one row per site and originating server): the row is replaced
// when it exists and made otherwise.
#pragma once

#include "Shared/Portable/MIME/ManyVersion.h"
#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>
#include <string>
#include <string_view>

class DatabaseConnection;

struct SiteListingInsertStatement {
  static constexpr std::string_view SQLServer = "{call sitelisting_insert( ?, ?, ?, ?, ? )}";
  static constexpr std::string_view Relda =
      "merge into site_listings as l using table (values (cast(? as varchar(1024)), cast(? as integer), cast(? as "
      "varchar(512) for bit data), cast(? as blob(2G)), cast(? as blob(2G)), (select ServerID from DBINFO))) "
      "v(p_SiteTag, p_Version, p_ManyVersion, p_Listing, p_Fullsite, p_ServerID) on l.SiteTag = v.p_SiteTag and "
      "l.OriginServerID = v.p_ServerID when matched then update set (Listing, Fullsite, Version, ManyVersion) = "
      "(v.p_Listing, v.p_Fullsite, v.p_Version, v.p_ManyVersion) when not matched then insert (SiteTag, "
      "OriginServerID, Listing, Fullsite, Version, ManyVersion) values (v.p_SiteTag, v.p_ServerID, v.p_Listing, "
      "v.p_Fullsite, v.p_Version, v.p_ManyVersion)";
  static constexpr std::string_view PostgreSQL = "SELECT dbo.sitelisting_insert(?, ?, ?, ?, ?)";
};

// The database form of a version vector: big-endian 32-bit counters up to
// the last one that is not zero (no bytes for the zero vector).
std::string SiteListingVersionBytes(const ManyVersion& versions);

// Database errors raise through the connection.
void StoreSiteListing(DatabaseConnection& connection, UTF8Ref siteTag, std::int32_t version,
                      const ManyVersion& versions, ConstData listing, ConstData fullSite);
