#include "Shared/Database/Queries/ActionSiteChanges.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/Interface/ActionSiteStatusLog.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/Queries/ActionSiteActions.h"
#include "Shared/Database/Queries/DeletedObjects.h"
#include "Shared/Database/Queries/LastUsedSequence.h"

void FetchDeletedActionIDs(DatabaseConnection& connection, const SequenceRange& range,
                           RowReceiver<ActionID>& receiver) {
  ODBCStatement statement(connection.GetODBCConnection());
  const SQLHSTMT handle = statement.GetHandle();
  std::uint64_t lower = range.lower;
  std::uint64_t upper = range.upper;
  statement.CheckResult(
      SQLBindParameter(handle, 1, SQL_PARAM_INPUT, SQL_C_UBIGINT, SQL_BIGINT, 0, 0, &lower, 0, nullptr));
  statement.CheckResult(
      SQLBindParameter(handle, 2, SQL_PARAM_INPUT, SQL_C_UBIGINT, SQL_BIGINT, 0, 0, &upper, 0, nullptr));
  std::int32_t id = 0;
  SQLLEN indicator = 0;
  statement.CheckResult(SQLBindCol(handle, 1, SQL_C_SLONG, &id, 0, &indicator));
  statement.ExecuteDirect(UTF8Ref(DeletedActionIDsQuery::Text));
  receiver.BeginRows();
  while (statement.Fetch()) receiver.Row(static_cast<ActionID>(id));
  receiver.EndRows();
}

void MakeObjectIDs::Row(const ActionID& id) { deleted_->emplace_back(static_cast<std::uint32_t>(id), false); }

std::uint64_t FetchActionSiteChanges(DatabaseConnection& connection, ActionSiteObjectMap& objects,
                                     std::uint64_t fromSequence, bool includeActions, ActionSiteStatusLog* statusLog,
                                     std::vector<DeletedObjectRow>* deleted, const ActionSiteNameSet* names) {
  const std::uint64_t upper = static_cast<std::uint64_t>(GetLastUsedSequence(connection));
  const SequenceRange range{fromSequence, upper};
  ObjectRowErrors errors;
  MakeMap map(objects);
  FetchActionSiteObjects(connection, range, map, errors, names != nullptr ? *names : ActionSiteNameSet());
  if (deleted != nullptr) {
    VectorRowReceiver<DeletedObjectRow> deletedObjects(*deleted);
    FetchDeletedObjects(connection, range, deletedObjects);
  }
  if (includeActions) {
    FetchActions(connection, range, map, 0, true, errors);
    if (deleted != nullptr) {
      MakeObjectIDs deletedActions(*deleted);
      FetchDeletedActionIDs(connection, range, deletedActions);
    }
  }
  if (statusLog != nullptr) {
    for (const ObjectRowError& error : errors) {
      statusLog->PushContext(error.Description.Ref());
      statusLog->AddMessage(error.Message.Ref());
      statusLog->PopContext();
    }
  }
  return upper;
}
