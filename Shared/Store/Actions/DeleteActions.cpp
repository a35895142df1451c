#include "Shared/Store/Actions/DeleteActions.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/Interface/JSONErrorResponse.h"
#include "Shared/Database/Interface/ServerDataContext.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/ODBCTransaction.h"
#include "Shared/Database/Queries/MailboxFiles.h"
#include "Shared/Database/StatementText.h"
#include "Shared/Portable/Logging/AuditLine.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Store/Actions/ActionAccess.h"
#include "Shared/Store/Actions/ActionReaders.h"
#include "Shared/Store/Actions/ActionRequest.h"

#include <vector>

void DeleteActionRows(DatabaseConnection& connection, std::uint32_t actionID) {
  ODBCTransaction transaction(connection.GetODBCConnection());
  ODBCStatement statement(connection.GetODBCConnection());
  std::int32_t id = static_cast<std::int32_t>(actionID);
  statement.CheckResult(SQLBindParameter(statement.GetHandle(), 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &id,
                                         0, nullptr));
  statement.ExecuteDirectHasRows(UTF8Ref(StatementText<ActionDeleteCall>(connection.GetDatabaseKind())));
  statement.CloseCursor();
  statement.ExecuteDirectHasRows(UTF8Ref(ActionDeletedFlagUpdate));
  transaction.Commit();
}

std::optional<AutoUString<UTF8>> ReadActionAuditName(DatabaseConnection& connection, std::uint32_t actionID) {
  std::optional<AutoUString<UTF8>> name = GetActionName(connection, actionID);
  if (!name) return name;
  const std::string_view text = name->View();
  const std::size_t lineFeed = text.find('\n');
  if (lineFeed == std::string_view::npos) return name;
  return AutoUString<UTF8>(UTF8Ref(text.substr(0, lineFeed)));
}

void LogActionDeleted(const ActionRequest& request, std::uint32_t actionID,
                      const std::optional<AutoUString<UTF8>>& name, bool fromRESTAPI) {
  if (!IsLogCategoryEnabled(UTF8Ref("audit"))) return;
  const AutoUString<UTF8> user = request.GetAuditUserName();
  const auto source = fromRESTAPI ? AuditEventSource::RestAPI : AuditEventSource::Console;
  LogLine line(UTF8Ref("audit"), 0, static_cast<std::int32_t>(AuditPriority::Info), user.Ref(),
               static_cast<std::int32_t>(source), static_cast<std::int32_t>(AuditEventLabel::Action),
               static_cast<std::int32_t>(AuditEventType::Delete), request.ClientAddress());
  line << "Action ";
  if (name) line << name->Ref() << "(" << actionID << ") was deleted";
  else line << actionID << " was deleted";
}

void DeleteAction(DatabaseConnection& connection, std::uint32_t actionID, const ActionRequest& request,
                  bool fromRESTAPI) {
  DeleteActionRows(connection, actionID);
  LogActionDeleted(request, actionID, ReadActionAuditName(connection, actionID), fromRESTAPI);
}

void DeleteActions(const ServerDataContext& context, const ActionRequest& request, const ActionIDSet& ids,
                   bool fromRESTAPI) {
  DatabaseConnection& connection = context.Connection();
  if (!CanActOnActions(connection, context.User(), request.RightsVerifier(), ids)) throw MakeAccessDeniedResponse();
  std::vector<std::uint32_t> deleted;
  for (const std::uint32_t id : ids) {
    std::optional<AutoUString<UTF8>> name;
    {
      ODBCTransaction transaction(connection.GetODBCConnection());
      DeleteActionRows(connection, id);
      name = ReadActionAuditName(connection, id);
      for (const std::uint32_t child : GetChildActionIDs(connection, id)) DeleteActionRows(connection, child);
      transaction.Commit();
    }
    // Audited once committed, so the audit file never names a deletion that
    // was rolled back.
    LogActionDeleted(request, id, name, fromRESTAPI);
    deleted.push_back(id);
  }
  DeleteMailboxFiles(connection, deleted, request.Notifier());
}
