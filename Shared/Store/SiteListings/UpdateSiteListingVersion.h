// Moves the version of a gathered site listing forward as a compare-and-set:
// the SITE_LISTINGS row of the site and originating server changes only while
// it still holds the version the caller expects.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>
#include <string_view>

class DatabaseConnection;

// The same text on every database server.
inline constexpr std::string_view UpdateSiteListingVersionStatement =
    "update SITE_LISTINGS set Version = ? where SiteTag = ? and OriginServerID = ? and Version = ?";

// False when no row changed: another writer moved the version first, or the
// site has no row for that server. Driver errors raise through the statement.
bool UpdateSiteListingVersion(DatabaseConnection& connection, UTF8Ref siteTag, std::uint8_t originServerID,
                              std::int32_t expectedVersion, std::int32_t newVersion);
