#include "Shared/Database/Queries/ActionSiteObjects.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/Interface/ServerDataContext.h"
#include "Shared/Database/Interface/ServerDataWriterWithErrors.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCParameters.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/ObjectDefinitionColumns.h"
#include "Shared/Database/ObjectDefinitionRow.h"
#include "Shared/Database/Queries/LastUsedSequence.h"
#include "Shared/Database/StatementText.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Net/CGIParameterMgr.h"
#include "Shared/Portable/Net/HTTPServerLogger.h"
#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Sites/SiteNameMap.h"

#include <memory>
#include <vector>

void FetchActionSiteObjects(DatabaseConnection& connection, const SequenceRange& range,
                            RowReceiver<DatabaseObject>& receiver, ObjectRowErrors& errors,
                            const ActionSiteNameSet& names) {
  // Without an action site there is nothing to read the objects of.
  const std::int32_t siteID = GetActionSiteID(connection);
  if (siteID == 0) throw NothingReturnedFromQuery();
  ODBCStatement statement(connection.GetODBCConnection());
  // Content changed after the lower end: a range (a, b) reads a+1 to b.
  std::uint64_t lower = range.lower == 0 ? 0 : range.lower + 1;
  std::uint64_t upper = range.upper;
  statement.CheckResult(SQLBindParameter(statement.GetHandle(), 1, SQL_PARAM_INPUT, SQL_C_UBIGINT, SQL_BIGINT, 0, 0,
                                         &lower, 0, nullptr));
  statement.CheckResult(SQLBindParameter(statement.GetHandle(), 2, SQL_PARAM_INPUT, SQL_C_UBIGINT, SQL_BIGINT, 0, 0,
                                         &upper, 0, nullptr));
  std::string sql(StatementText<ActionSiteObjectsQuery>(connection.GetDatabaseKind()));
  std::vector<std::unique_ptr<SQLBindCharParameter<255>>> nameParameters;
  if (!names.empty() && names.size() < ActionSiteObjectsQuery::NameFilterLimit) {
    sql += " AND lower( D.Name ) IN ( ";
    SQLUSMALLINT parameter = 3;
    for (const std::string& name : names) {
      if (parameter > 3) sql += ", ";
      sql += "lower( ? )";
      nameParameters.push_back(std::make_unique<SQLBindCharParameter<255>>());
      nameParameters.back()->Bind(statement, parameter++, UTF8Ref(name), false);
    }
    sql += " ); ";
  }
  ObjectDefinitionColumns columns(statement, false, true);
  statement.ExecuteDirect(UTF8Ref(sql));
  receiver.BeginRows();
  while (statement.Fetch()) {
    try {
      DatabaseObject object;
      object.SiteID = siteID;
      object.Sitename.Assign("ActionSite");
      columns.Read(object);
      object.IsRemedo = object.ContentType == 0 && object.ID != 0;
      receiver.Row(object);
    } catch (...) {
      errors.push_back(ObjectRowError{
          FormatUString("remedo #{id} '{name}'", FormatDecimalI32(columns.ID(), 1).Ref(), columns.Name().Ref()),
          DescribeCurrentException()});
    }
  }
  receiver.EndRows();
}

void FetchAllActionSiteObjects(DatabaseConnection& connection, RowReceiver<DatabaseObject>& receiver,
                               const ActionSiteNameSet& names) {
  ObjectRowErrors ignored;
  const SequenceRange whole{0, static_cast<std::uint64_t>(GetLastUsedSequence(connection))};
  FetchActionSiteObjects(connection, whole, receiver, ignored, names);
}

void ServeActionSite(const ServerDataContext& context) {
  const CGIParameterMgr parameters{URLInfo(context.RequestURL())};
  const SequenceRange range = ParseSequenceParameter(parameters, context.Connection());
  ServerDataWriterWithErrors<DatabaseObject> writer(context);
  ObjectRowErrors errors;
  FetchActionSiteObjects(context.Connection(), range, writer, errors);
  writer.Finish(errors);
}
