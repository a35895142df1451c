// Reads of stored actions: identifier sets from request bodies, the issuer,
// the open and child identifiers, the latest object version and the name.
// Every statement binds its values; an action identifier is bound as the
// signed 32-bit integer of the same bits.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Store/Actions/Action.h"
#include "Shared/Store/DatabaseObject.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class DataReader;
class DatabaseConnection;

struct ActionReaderStatements {
  static constexpr std::string_view Issuer = "select IssuerID from ACTION_FLAGS where ActionID = ?";
  static constexpr std::string_view IsMaster = "select 1 from USERINFO where UserID = ? and IsMaster != 0";
  static constexpr std::string_view ChildIDs = "select D.ID \nfrom ACTION_DEFS D \n where ParentID = ?";
  static constexpr std::string_view OpenIDs =
      "select D.ID\nfrom ACTION_DEFS D\njoin ACTION_FLAGS A\n\ton D.ID = A.ActionID\n\tand A.IsDeleted = 0\njoin "
      "VERSIONS V\n\ton V.Sitename = 'ActionSite'\n\tand D.ID       = V.ID\n\tand D.Version  = V.LatestVersion\n";
  static constexpr std::string_view FetchObject =
      "select S.SiteID, P.ID, V.FirstVersion, V.LatestVersion, P.ParentID, P.CreationTime, \n       P.Username, "
      "P.ContentType, P.Name, P.Fields \nfrom VERSIONS V, ACTION_DEFS P, SITENAMEMAP S, ACTION_FLAGS F \nwhere "
      "V.Sitename = 'ActionSite' \n  and S.Sitename = 'ActionSite' \n  and P.ID       = V.ID \n  and P.Version  = "
      "V.LatestVersion \n  and P.ID       = ? \n  and F.ActionID = P.ID \n";
  static constexpr std::string_view LiveOnly = "  and F.IsDeleted = 0 \n";
  static constexpr std::string_view Name = "select NAME from ACTION_DEFS where ID = ?";
  static constexpr std::string_view UserIDByName =
      "SELECT UserID from USERINFO where IsDeleted = 0 AND ( MastheadUsername = ? or Username = ? )";
};

// A 32-bit little-endian count, then that many 32-bit little-endian
// identifiers; duplicates collapse. The set grows only by identifiers read
// whole, so a count beyond the body ends in NoMoreData without reserving room
// for it.
ActionIDSet ReadActionIDSet(DataReader& body);

// NothingReturnedFromQuery when the action has no ACTION_FLAGS row; a NULL
// issuer reads as 0.
std::int32_t GetActionIssuer(DatabaseConnection& connection, std::uint32_t actionID);
bool IsMasterOperator(DatabaseConnection& connection, std::int32_t userID);
// Every action whose ParentID names this one: the members of a group.
ActionIDSet GetChildActionIDs(DatabaseConnection& connection, std::uint32_t actionID);
// The actions not deleted, in the order the database gives them.
std::vector<std::uint32_t> GetOpenActionIDs(DatabaseConnection& connection);

// The latest version of the action object; none without one, or, with
// `liveOnly`, when the action is deleted.
std::optional<DatabaseObject> FetchActionObject(DatabaseConnection& connection, std::uint32_t actionID,
                                                bool liveOnly);
// The same into `object`; NothingReturnedFromQuery when there is none.
void GetActionObject(DatabaseConnection& connection, std::uint32_t actionID, DatabaseObject& object, bool liveOnly);

// The Name of the first definition row of the action, read as at most 128
// characters; none without a row, for a NULL Name, or when its text is not
// valid UTF-16.
std::optional<AutoUString<UTF8>> GetActionName(DatabaseConnection& connection, std::uint32_t actionID);

// The UserID of the first live operator whose masthead name or name is the
// given one, or 0.
std::int32_t GetUserIDByName(DatabaseConnection& connection, UTF8Ref name);
