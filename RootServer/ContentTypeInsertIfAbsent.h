// Records the kind of a content item in CONTENT_TYPES once: a row of the same
// ContentID and SiteID is left unchanged, whatever its Type. Binds ContentID,
// SiteID, Type and OldSiteID in that order.
#pragma once

#include <string_view>

struct ContentTypeInsertIfAbsent {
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
      "INSERT INTO CONTENT_TYPES ( ContentID, SiteID, Type, OldSiteID ) VALUES ( ?, ?, ?, ? ) "
      "ON CONFLICT ( ContentID, SiteID ) DO NOTHING";
};
