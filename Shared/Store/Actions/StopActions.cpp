#include "Shared/Store/Actions/StopActions.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/DatabaseTransaction.h"
#include "Shared/Database/Interface/JSONErrorResponse.h"
#include "Shared/Database/Interface/ServerDataContext.h"
#include "Shared/Database/Interface/ServerDataUser.h"
#include "Shared/Database/Interface/ServerDataWriter.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/ODBCTransaction.h"
#include "Shared/Database/Queries/MailboxFiles.h"
#include "Shared/Database/SQLTimestamp.h"
#include "Shared/Database/SiteLock.h"
#include "Shared/Portable/Platform/Clocks.h"
#include "Shared/Sites/PropagationSite.h"
#include "Shared/Store/Actions/ActionAccess.h"
#include "Shared/Store/Actions/ActionBinary.h"
#include "Shared/Store/Actions/ActionReaders.h"
#include "Shared/Store/Actions/ActionRequest.h"
#include "Shared/Store/Actions/ActionStorage.h"

namespace {

std::optional<std::int32_t> OperatorUserID(const ServerDataUser& user) {
  try {
    return user.GetUserID();
  } catch (const ServerDataUserInfoNotDefined&) {
    return std::nullopt;
  }
}

}  // namespace

Action StopAction(DatabaseConnection& connection, std::uint32_t actionID, std::int64_t stopTime, UTF8Ref stopperName,
                  std::optional<std::int32_t> stopperID) {
  // The lock is taken before the read, so that of two concurrent stops the
  // second sees the first one's version and writes nothing.
  DatabaseTransaction transaction = LockSiteExclusive(connection, UTF8Ref("ActionSite"));
  DatabaseObject object;
  GetActionObject(connection, actionID, object, false);
  if (object.ParentID == Action::StopMark) {
    // Ends a joined transaction cleanly; nothing was written.
    transaction.Commit();
    return Action(object, stopTime);
  }

  object.MarkStopped(stopperName, stopTime);
  WriteActionDefinition(connection, object);
  {
    ODBCStatement statement(connection.GetODBCConnection());
    SQL_TIMESTAMP_STRUCT stoppedAt = SQLTimestampFromDateTime(DateTime(stopTime, TimeZone(0)));
    std::int32_t stopper = stopperID.value_or(0);
    SQLLEN stopperIndicator = stopperID ? 0 : SQL_NULL_DATA;
    std::int32_t id = static_cast<std::int32_t>(actionID);
    statement.CheckResult(SQLBindParameter(statement.GetHandle(), 1, SQL_PARAM_INPUT, SQL_C_TIMESTAMP, SQL_TIMESTAMP,
                                           19, 3, &stoppedAt, 0, nullptr));
    statement.CheckResult(SQLBindParameter(statement.GetHandle(), 2, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                                           &stopper, 0, &stopperIndicator));
    statement.CheckResult(SQLBindParameter(statement.GetHandle(), 3, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                                           &id, 0, nullptr));
    statement.ExecuteDirectHasRows(UTF8Ref(ActionStopFlagUpdate));
  }
  transaction.Commit();
  return Action(object, stopTime);
}

std::vector<Action> StopActionSet(const ServerDataContext& context, const ActionRequest& request,
                                  const ActionIDSet& ids) {
  const std::optional<AutoUString<UTF8>> name = request.OperatorName();
  const UTF8Ref stopperName = name ? name->Ref() : UTF8Ref("");
  const std::optional<std::int32_t> stopperID = OperatorUserID(context.User());
  std::vector<Action> stopped;
  for (const std::uint32_t id : ids)
    stopped.push_back(StopAction(context.Connection(), id, GetCurrentUniversalTime(), stopperName, stopperID));
  return stopped;
}

void StopActions(const ServerDataContext& context, const ActionRequest& request, const ActionIDSet& ids, bool quiet) {
  DatabaseConnection& connection = context.Connection();
  if (!CanActOnActions(connection, context.User(), request.RightsVerifier(), ids)) throw MakeAccessDeniedResponse();
  const std::vector<Action> stopped = StopActionSet(context, request, ids);

  PropagationSiteSet sites;
  std::vector<std::uint32_t> mailboxActions;
  for (const Action& action : stopped) {
    if (action.IsMailboxAction())
      mailboxActions.push_back(action.ID());
    else
      AddIssuingSite(action.Issuer(), sites);
  }
  // Queued before the answer goes out, so that a caller told of the stops
  // can count on their propagation.
  if (!sites.Sites().empty()) {
    DatabaseTransaction transaction(connection);
    InsertPendingPropagations(connection, sites);
    transaction.Commit();
  }
  DeleteMailboxFiles(connection, mailboxActions, request.Notifier());

  if (quiet) return;
  ServerDataWriter<Action> writer(context);
  writer.BeginRows();
  for (const Action& action : stopped) writer.Row(action);
  writer.EndRows();
}

void StopActionsWithApproval(const ServerDataContext& context, const ActionRequest& request, const ActionIDSet& ids,
                             bool quiet) {
  request.RequireApprover();
  StopActions(context, request, ids, quiet);
}
