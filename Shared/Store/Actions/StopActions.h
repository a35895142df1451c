// Stopping actions. A stop is a new version of the action object marked
// stopped, with the ACTIONS row flagged, in one transaction under the action
// site's lock; an action already stopped is left as it is. Stopped actions
// have their sites queued for propagation, or their mailbox files withdrawn.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"
#include "Shared/Store/Actions/Action.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class ActionRequest;
class DatabaseConnection;
class ServerDataContext;

inline constexpr std::string_view ActionStopFlagUpdate =
    "UPDATE ACTIONS SET IsStopped = 1, StoppedAt = ?, StoppedBy = ? WHERE ID = ?";

// `stopTime` is microseconds since 1970; a stopper without an operator record
// is stored as NULL in ACTIONS.StoppedBy. The action is read whether deleted
// or not (NothingReturnedFromQuery when there is none); the returned record is
// built at the stop time.
Action StopAction(DatabaseConnection& connection, std::uint32_t actionID, std::int64_t stopTime, UTF8Ref stopperName,
                  std::optional<std::int32_t> stopperID);

// Stops every identifier of the set in ascending order for the request's
// operator and returns the stopped actions in that order.
std::vector<Action> StopActionSet(const ServerDataContext& context, const ActionRequest& request,
                                  const ActionIDSet& ids);

// Throws the "Access is denied" response when the caller may not act on the
// whole set, before anything is stopped. Queues the sites of the stopped
// actions for propagation and withdraws the mailbox files of stopped mailbox
// actions, then, unless `quiet`, answers with the row stream of the stopped
// actions.
void StopActions(const ServerDataContext& context, const ActionRequest& request, const ActionIDSet& ids, bool quiet);
// The same once the request proved it has the approver the operation needs.
void StopActionsWithApproval(const ServerDataContext& context, const ActionRequest& request, const ActionIDSet& ids,
                             bool quiet);
