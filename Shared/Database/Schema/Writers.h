// The PostgreSQL writers of the server database for sites, site listings,
// custom sites, certificates, action flags, uploads, visibility, computer
// registrations, mailboxes, the database identity and the settings. Each
// local change renews the row's version vector and, unless the routine says
// otherwise, clears its origin so that replication sends it out.
#pragma once

#include "Shared/Database/Schema/DatabaseSchemaObjects.h"

#include <span>
#include <string_view>

std::span<const DatabaseSchemaObject> PostgreSQLWriters();

// site_subscribe returns 0 when the site's row exists but changed since the
// caller read it; the caller then reads the row's site IDs with this second
// statement, bound to the same URL.
inline constexpr std::string_view PostgreSQLSubscribedSiteIDs = "SELECT SiteID FROM SITENAMEMAP WHERE SiteURL = ?";
