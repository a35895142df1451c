// The sites of the web interface, kept in WEBUI_SITES under their masthead's
// deployment identifier. Rows are never removed: deleting marks them, and
// subscribing the same masthead again revives its row. Only a masthead whose
// signature verifies is stored.
#pragma once

#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class DatabaseConnection;

struct WebUISite {
  std::int32_t id = 0;
  AutoUString<UTF8> url;
  AutoUString<UTF8> name;
  AutoUString<UTF8> masthead;
  // Not read by GetWebUISite.
  std::int32_t version = 0;

  // A view over url.
  URLInfo URL() const noexcept { return URLInfo(url.Ref()); }
};

struct WebUISiteSubscribeStatement {
  static constexpr std::string_view SQLServer = "{call webui_site_subscribe( ?, ?, ?, ? )}";
  static constexpr std::string_view Relda = SQLServer;
  static constexpr std::string_view PostgreSQL = "SELECT * FROM dbo.webui_site_subscribe(?, ?, ?, ?)";
};
inline constexpr char WebUISitesDeleteAll[] =
    "update WEBUI_SITES set IsDeleted = 1, ManyVersion = dbo.fn_IncrementManyVersion( ManyVersion ), "
    "OriginServerID = null, OriginSequence = null";
inline constexpr char WebUISiteDelete[] =
    "update WEBUI_SITES set IsDeleted = 1, ManyVersion = dbo.fn_IncrementManyVersion( ManyVersion ), "
    "OriginServerID = null, OriginSequence = null where ID = ?";
inline constexpr char WebUISiteSelect[] = "select URL, Name, Masthead from WEBUI_SITES where IsDeleted = 0 and ID = ?";
inline constexpr char WebUISitesSelect[] = "select ID, URL, Name, Version, Masthead from WEBUI_SITES where IsDeleted = 0";

// Raises the masthead parser's exception, writing nothing, when the masthead
// does not parse or its signature does not verify.
void SubscribeWebUISite(DatabaseConnection& connection, UTF8Ref masthead);
void DeleteAllWebUISites(DatabaseConnection& connection);
// An ID without a row changes nothing.
void DeleteWebUISite(DatabaseConnection& connection, std::int32_t id);
std::optional<WebUISite> GetWebUISite(DatabaseConnection& connection, std::int32_t id);
// In the order the database returns them.
std::vector<WebUISite> ListWebUISites(DatabaseConnection& connection);
