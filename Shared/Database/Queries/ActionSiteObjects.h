// The current objects of the action site changed within a range of change
// stamps (after the lower end, up to the upper), optionally only those with
// given names. A row that cannot be converted, or that its receiver refuses,
// becomes an ObjectRowError and the read goes on; database errors leave the
// read without EndRows.
#pragma once

#include "Shared/Store/DatabaseObject.h"
#include "Shared/Database/Interface/ObjectRowError.h"
#include "Shared/Database/Interface/SequenceRange.h"
#include "Shared/Database/RowReceiver.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

class DatabaseConnection;
class ServerDataContext;

using ActionSiteNameSet = std::set<std::string>;

struct ActionSiteObjectsQuery {
  static constexpr std::string_view SQLServer =
      "select P.ID, V.FirstVersion, V.LatestVersion, P.ParentID,\t\tP.CreationTime, P.Username, P.ContentType, "
      "P.Name, P.Fields\t\tfrom LOCAL_OBJECT_DEFS D\t\tinner loop join VERSIONS V\t\ton V.Sitename = "
      "'ActionSite'\t\tand D.ID       = V.ID\t\tand D.Version  = V.LatestVersion\t\tand D.Sequence BETWEEN ? and "
      "?\t\tinner loop join LOCAL_OBJECT_DEFS P\t\ton P.ID      = D.ID\t\tand P.Version = D.Version\t\tand "
      "P.ContentType IN ( 0, 2, 5, 6 )\t\tand ( D.ParentID != 1 or P.ContentType = 6 )";
  static constexpr std::string_view Relda =
      "select P.ID, V.FirstVersion, V.LatestVersion, P.ParentID,\t\tP.CreationTime, P.Username, P.ContentType, "
      "P.Name, P.Fields\t\tfrom LOCAL_OBJECT_DEFS D\t\tinner join VERSIONS V\t\ton V.Sitename = "
      "'ActionSite'\t\tand D.ID       = V.ID\t\tand D.Version  = V.LatestVersion\t\tand D.Sequence BETWEEN ? and "
      "?\t\tinner join LOCAL_OBJECT_DEFS P\t\ton P.ID      = D.ID\t\tand P.Version = D.Version\t\tand "
      "P.ContentType IN ( 0, 2, 5, 6 )\t\tand ( D.ParentID != 1 or P.ContentType = 6 )";
  static constexpr std::string_view PostgreSQL = Relda;
  // A name filter is added only for 1 to 65532 names, each bound.
  static constexpr std::size_t NameFilterLimit = 65533;
};

void FetchActionSiteObjects(DatabaseConnection& connection, const SequenceRange& range,
                            RowReceiver<DatabaseObject>& receiver, ObjectRowErrors& errors,
                            const ActionSiteNameSet& names = {});
// From 0 to the last used stamp; row errors are dropped.
void FetchAllActionSiteObjects(DatabaseConnection& connection, RowReceiver<DatabaseObject>& receiver,
                               const ActionSiteNameSet& names = {});

// GET "action-site": the objects of the request's "sequence" range, never
// compressed, with the row errors after the end marker.
void ServeActionSite(const ServerDataContext& context);
