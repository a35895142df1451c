// Deleting actions: the ACTION_FLAGS row (through action_delete) and the
// ACTIONS row are marked deleted, the object versions stay. Deleting a group
// deletes every action whose ParentID names it in the same transaction; each
// requested action is committed on its own and audited once committed.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Store/Actions/Action.h"

#include <cstdint>
#include <optional>
#include <string_view>

class ActionRequest;
class DatabaseConnection;
class ServerDataContext;

struct ActionDeleteCall {
  static constexpr std::string_view SQLServer = "{call action_delete( ? )}";
  static constexpr std::string_view Relda = SQLServer;
  static constexpr std::string_view PostgreSQL = "SELECT action_delete( ? )";
};
inline constexpr std::string_view ActionDeletedFlagUpdate = "UPDATE ACTIONS SET IsDeleted = 1 WHERE ID = ?";

// Both statements in one transaction of their own (joined to the caller's
// when one is open).
void DeleteActionRows(DatabaseConnection& connection, std::uint32_t actionID);

// The name an audit line gives the action: its stored Name up to the first
// line feed; none when the action has no definition or the Name is not text.
std::optional<AutoUString<UTF8>> ReadActionAuditName(DatabaseConnection& connection, std::uint32_t actionID);
// "Action {name}({id}) was deleted", or "Action {id} was deleted" without a
// name; an "audit" line of label ACTION, type DELETE, from the REST API or
// the console.
void LogActionDeleted(const ActionRequest& request, std::uint32_t actionID,
                      const std::optional<AutoUString<UTF8>>& name, bool fromRESTAPI);

// DeleteActionRows, then the audit line.
void DeleteAction(DatabaseConnection& connection, std::uint32_t actionID, const ActionRequest& request,
                  bool fromRESTAPI);

// Throws the "Access is denied" response when the caller may not act on the
// whole set, before anything is deleted. A failure ends the request with the
// actions before it deleted; the mailbox files of the deleted actions are
// withdrawn only when every action was deleted.
void DeleteActions(const ServerDataContext& context, const ActionRequest& request, const ActionIDSet& ids,
                   bool fromRESTAPI);
