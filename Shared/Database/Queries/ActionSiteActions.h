// The actions of the action site changed within a range of change stamps that
// an operator may see: with the show-other-users'-actions flag, all of them
// for a master operator and, for another, its own and those with results from
// computers it may see; without the flag its own. Rows that cannot be
// converted become ObjectRowErrors ("action #{id} '{name}'").
#pragma once

#include "Shared/Store/DatabaseObject.h"
#include "Shared/Database/Interface/ObjectRowError.h"
#include "Shared/Database/Interface/SequenceRange.h"
#include "Shared/Database/RowReceiver.h"

#include <cstdint>
#include <string_view>

class DatabaseConnection;
class ServerDataContext;

struct FetchActionsCall {
  static constexpr std::string_view SQLServer = "{call fetch_actions( ?, ?, ?, ? )}";
  static constexpr std::string_view Relda = "{call fetch_actions( ?, ?, ?, ? )}";
  static constexpr std::string_view PostgreSQL = "SELECT * FROM fetch_actions( ?, ?, ?, ? )";
};

void FetchActions(DatabaseConnection& connection, const SequenceRange& range, RowReceiver<DatabaseObject>& receiver,
                  std::int32_t userID, bool showOtherUsersActions, ObjectRowErrors& errors);

// GET "action-site-actions": the requesting operator's view of the range,
// never compressed, with the row errors after the end marker. A request
// without an operator fails with ServerDataUserInfoNotDefined before the
// query runs.
void ServeActionSiteActions(const ServerDataContext& context);
