#include "Shared/Database/Queries/ActionSiteActions.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/Interface/ServerDataContext.h"
#include "Shared/Database/Interface/ServerDataUser.h"
#include "Shared/Database/Interface/ServerDataWriterWithErrors.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/ObjectDefinitionColumns.h"
#include "Shared/Database/ObjectDefinitionRow.h"
#include "Shared/Database/Queries/VisibleComputersTable.h"
#include "Shared/Database/StatementText.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Net/CGIParameterMgr.h"
#include "Shared/Portable/Net/HTTPServerLogger.h"
#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"

void FetchActions(DatabaseConnection& connection, const SequenceRange& range, RowReceiver<DatabaseObject>& receiver,
                  std::int32_t userID, bool showOtherUsersActions, ObjectRowErrors& errors) {
  const VisibleComputersTable visible(connection, userID);
  ODBCStatement statement(connection.GetODBCConnection());
  const SQLHSTMT handle = statement.GetHandle();
  std::uint64_t lower = range.lower == 0 ? 0 : range.lower + 1;
  std::uint64_t upper = range.upper;
  std::int32_t user = userID;
  std::int8_t show = showOtherUsersActions ? 1 : 0;
  statement.CheckResult(
      SQLBindParameter(handle, 1, SQL_PARAM_INPUT, SQL_C_UBIGINT, SQL_BIGINT, 0, 0, &lower, 0, nullptr));
  statement.CheckResult(
      SQLBindParameter(handle, 2, SQL_PARAM_INPUT, SQL_C_UBIGINT, SQL_BIGINT, 0, 0, &upper, 0, nullptr));
  statement.CheckResult(
      SQLBindParameter(handle, 3, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &user, 0, nullptr));
  statement.CheckResult(
      SQLBindParameter(handle, 4, SQL_PARAM_INPUT, SQL_C_STINYINT, SQL_TINYINT, 0, 0, &show, 0, nullptr));
  ObjectDefinitionColumns columns(statement, true, true);
  statement.ExecuteDirect(UTF8Ref(StatementText<FetchActionsCall>(connection.GetDatabaseKind())));
  receiver.BeginRows();
  while (statement.Fetch()) {
    try {
      DatabaseObject object;
      object.Sitename.Assign("ActionSite");
      columns.Read(object);
      object.IsRemedo = false;
      receiver.Row(object);
    } catch (...) {
      errors.push_back(ObjectRowError{
          FormatUString("action #{id} '{name}'", FormatDecimalI32(columns.ID(), 1).Ref(), columns.Name().Ref()),
          DescribeCurrentException()});
    }
  }
  receiver.EndRows();
}

void ServeActionSiteActions(const ServerDataContext& context) {
  const CGIParameterMgr parameters{URLInfo(context.RequestURL())};
  const SequenceRange range = ParseSequenceParameter(parameters, context.Connection());
  const std::int32_t userID = context.User().GetUserID();
  ServerDataWriterWithErrors<DatabaseObject> writer(context);
  ObjectRowErrors errors;
  FetchActions(context.Connection(), range, writer, userID, context.User().ShowOtherUsersActions(), errors);
  writer.Finish(errors);
}
