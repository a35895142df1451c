// Records the kind of a content item in CONTENT_TYPES (its ID and site, the
// kind named by its "Remedo Type" field), once: a row of the same ContentID
// and SiteID is left as it is. Objects that are not remedos are ignored; a
// remedo without a known kind raises UnknownRemedoType.
#pragma once

#include <string_view>

class DatabaseConnection;
class DatabaseObject;

struct RecordContentTypeStatement {
  static constexpr std::string_view SQLServer =
      "insert into CONTENT_TYPES ( ContentID, SiteID, Type, OldSiteID ) select v.ContentID, v.SiteID, v.Type, "
      "v.OldSiteID from ( values ( ?, ?, ?, ? ) ) as v( ContentID, SiteID, Type, OldSiteID ) where not exists ( "
      "select 1 from CONTENT_TYPES c where c.ContentID = v.ContentID and c.SiteID = v.SiteID )";
  static constexpr std::string_view Relda =
      "merge into CONTENT_TYPES as c using table (values (cast(? as integer), cast(? as bigint), cast(? as "
      "smallint), cast(? as integer))) v(p_ContentID, p_SiteID, p_Type, p_OldSiteID) on c.ContentID = "
      "v.p_ContentID and c.SiteID = v.p_SiteID when not matched then insert (ContentID, SiteID, Type, OldSiteID) "
      "values (v.p_ContentID, v.p_SiteID, v.p_Type, v.p_OldSiteID)";
  static constexpr std::string_view PostgreSQL =
      "INSERT INTO CONTENT_TYPES (ContentID, SiteID, Type, OldSiteID) VALUES (?, ?, ?, ?) ON CONFLICT (ContentID, "
      "SiteID) DO NOTHING";
};

void RecordContentType(DatabaseConnection& connection, const DatabaseObject& object);
