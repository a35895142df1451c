// Definitions of objects gathered from external sites: every version of an
// object is its own EXTERNAL_OBJECT_DEFS row, and VERSIONS names the latest.
// Storing gives the object a new version in one transaction, so a failed
// insert leaves VERSIONS as it was. Fetches read the latest definition.
#pragma once

#include "Shared/Store/DatabaseObject.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class DatabaseConnection;
class ServerDataContext;

struct UpdateObjectManyVersionCall {
  static constexpr std::string_view SQLServer = "{call update_objectManyVersion( ?, ?, ?, ? )}";
  static constexpr std::string_view Relda = "{call update_objectManyVersion( ?, ?, ?, ? )}";
  // The new version comes back as the result column; the inputs move up one.
  static constexpr std::string_view PostgreSQL = "SELECT * FROM update_objectManyVersion( ?, ?, ? )";
};

struct ExternalObjectStatements {
  static constexpr std::string_view Insert =
      "INSERT INTO EXTERNAL_OBJECT_DEFS ( Sitename, ID, IsRemedo, Version, ParentID, CreationTime, Username, "
      "ContentType, Name, Fields )                           VALUES ( ?,        ?,  ?,        ?,       ?,        ?, "
      "           ?,        ?,           ?,    ?      ) ";
  static constexpr std::string_view FetchOne =
      "select S.SiteID, P.ID, V.FirstVersion, V.LatestVersion, P.ParentID, P.CreationTime, \n"
      "       P.Username, P.ContentType, P.Name, P.Fields \n"
      "from VERSIONS V, EXTERNAL_OBJECT_DEFS P, SITENAMEMAP S \n"
      "where P.Sitename = V.Sitename \n"
      "  and P.Sitename = S.Sitename \n"
      "  and P.ID       = V.ID \n"
      "  and P.IsRemedo = V.IsRemedo \n"
      "  and P.Version  = V.LatestVersion \n"
      "  and P.Sitename = ? \n"
      "  and P.ID       = ? \n"
      "  and P.IsRemedo = ? \n";
  static constexpr std::string_view FetchContentType2 =
      "select S.SiteID, P.ID, V.FirstVersion, V.LatestVersion, P.ParentID, P.CreationTime, \n"
      "       P.Username, P.ContentType, P.Name, P.Fields \n"
      "from VERSIONS V, EXTERNAL_OBJECT_DEFS P, SITENAMEMAP S \n"
      "where P.Sitename    = V.Sitename \n"
      "  and P.Sitename    = S.Sitename \n"
      "  and P.IsRemedo    = 0 \n"
      "  and V.IsRemedo    = 0 \n"
      "  and P.ID          = V.ID \n"
      "  and P.Version     = V.LatestVersion \n"
      "  and P.ContentType = 2 \n"
      "  and P.ParentID    = 0 \n"
      "  and P.Sitename    = ? \n"
      "  and P.ID          = ? \n";
  static constexpr std::string_view FetchContentType0 =
      "select S.SiteID, P.ID, V.FirstVersion, V.LatestVersion, P.ParentID, P.CreationTime, \n"
      "       P.Username, P.ContentType, P.Name, P.Fields \n"
      "from VERSIONS V, EXTERNAL_OBJECT_DEFS P, SITENAMEMAP S \n"
      "where P.Sitename = V.Sitename \n"
      "  and P.Sitename = S.Sitename \n"
      "  and P.ID       = V.ID \n"
      "  and P.IsRemedo = V.IsRemedo \n"
      "  and P.Version  = V.LatestVersion \n"
      "  and P.ContentType = 0 \n"
      "  and P.Sitename = ?";
  // No ContentType column: the records get the one asked for.
  static constexpr std::string_view FetchOfContentType =
      "select S.SiteID, P.ID, V.FirstVersion, V.LatestVersion, P.ParentID, P.CreationTime, \n"
      "P.Username, P.Name, P.Fields \n"
      "from VERSIONS V, EXTERNAL_OBJECT_DEFS P, SITENAMEMAP S \n"
      "where P.Sitename = V.Sitename \n"
      "  and P.Sitename = S.Sitename \n"
      "  and P.ID       = V.ID \n"
      "  and P.IsRemedo = V.IsRemedo \n"
      "  and P.Version  = V.LatestVersion \n"
      "  and P.ContentType = ? \n"
      "  and P.Sitename = ?";
};

// The version given to the new definition; a remedo's kind is recorded in
// CONTENT_TYPES too. A CreationTime outside the years 1815 to 9999 raises
// InvalidSQLTimeStampError, a remedo of no known kind UnknownRemedoType; any
// failure rolls the whole store back.
ManyVersion StoreExternalObjectDefinition(DatabaseConnection& connection, const DatabaseObject& object);
// Absent when there is no definition (or its site has no SITENAMEMAP row).
std::optional<DatabaseObject> FetchExternalObjectDefinitions(DatabaseConnection& connection, UTF8Ref sitename,
                                                             std::uint32_t id, bool isRemedo);
// NothingReturnedFromQuery when absent.
void GetExternalObjectDefinition(DatabaseConnection& connection, UTF8Ref sitename, std::uint32_t id, bool isRemedo,
                                 DatabaseObject& object);
// A top-level ContentType 2 object that is not a remedo.
std::optional<DatabaseObject> FetchExternalObjectOfContentType2(DatabaseConnection& connection, UTF8Ref sitename,
                                                                std::uint32_t id);
// Append; the records are remedos.
void FetchExternalObjectsOfContentType0(DatabaseConnection& connection, UTF8Ref sitename,
                                        std::vector<DatabaseObject>& objects);
void FetchExternalObjectsOfContentType(DatabaseConnection& connection, UTF8Ref sitename, std::int16_t contentType,
                                       std::vector<DatabaseObject>& objects);

// GET "load-external-object?sitename=&id=&isremedo=": the object's row form,
// 400 when an argument is missing, 403 when the caller may not read its site.
void ServeLoadExternalObject(const ServerDataContext& context);
