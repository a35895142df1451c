// Records the kind of a content item in CONTENT_TYPES (its ID and site, the
// kind named by its "Remedo Type" field), once: a row of the same ContentID
// and SiteID is left as it is. Objects that are not remedos are ignored; a
// remedo without a known kind raises UnknownRemedoType. Binds ContentID,
// SiteID, Type and OldSiteID in that order.
#pragma once

#include <string_view>

class DatabaseConnection;
class DatabaseObject;

struct RecordContentTypeStatement {
  static constexpr std::string_view SQLServer =
      "merge into CONTENT_TYPES as T\n"
      "using (values ( cast(? as integer), cast(? as bigint), cast(? as tinyint), cast(? as integer) ) ) as S\n"
      "(\n"
      "  ContentID,\n"
      "  SiteID,\n"
      "  Type,\n"
      "  OldSiteID\n"
      ")\n"
      "on\n"
      "  T.ContentID = S.ContentID and\n"
      "  T.SiteID = S.SiteID\n"
      "when not matched then insert\n"
      "(\n"
      "  ContentID,\n"
      "  SiteID,\n"
      "  Type,\n"
      "  OldSiteID\n"
      ")\n"
      "values\n"
      "(\n"
      "  S.ContentID,\n"
      "  S.SiteID,\n"
      "  S.Type,\n"
      "  S.OldSiteID\n"
      ");";
  static constexpr std::string_view Relda =
      "merge into CONTENT_TYPES as T\n"
      "using (values ( cast(? as integer), cast(? as bigint), cast(? as smallint), cast(? as integer) ) ) as S\n"
      "(\n"
      "  ContentID,\n"
      "  SiteID,\n"
      "  Type,\n"
      "  OldSiteID\n"
      ")\n"
      "on\n"
      "  T.ContentID = S.ContentID and\n"
      "  T.SiteID = S.SiteID\n"
      "when not matched then insert\n"
      "(\n"
      "  ContentID,\n"
      "  SiteID,\n"
      "  Type,\n"
      "  OldSiteID\n"
      ")\n"
      "values\n"
      "(\n"
      "  S.ContentID,\n"
      "  S.SiteID,\n"
      "  S.Type,\n"
      "  S.OldSiteID\n"
      ");";
  static constexpr std::string_view PostgreSQL =
      "INSERT INTO CONTENT_TYPES (ContentID, SiteID, Type, OldSiteID) VALUES (?, ?, ?, ?) ON CONFLICT (ContentID, "
      "SiteID) DO NOTHING";
};

void RecordContentType(DatabaseConnection& connection, const DatabaseObject& object);
