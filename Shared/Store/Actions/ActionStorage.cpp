#include "Shared/Store/Actions/ActionStorage.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ExternalObjectDefinitions.h"
#include "Shared/Database/Interface/TargetingData.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCInputParameters.h"
#include "Shared/Database/ODBCParameters.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/ODBCTransaction.h"
#include "Shared/Database/SQLTimestamp.h"
#include "Shared/Database/SiteLock.h"
#include "Shared/Database/StatementText.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Platform/Clocks.h"
#include "Shared/Portable/Zendrel/HTTP/ProgressReceiver.h"
#include "Shared/Sites/SiteNameMap.h"
#include "Shared/Store/Actions/ActionReaders.h"
#include "Shared/Store/Actions/ActionsRowParameters.h"
#include "Shared/Store/DatabaseObject.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::size_t VersionBufferSize = 512;
constexpr char ActionSiteName[] = "ActionSite";

// The new version vector of the action object, from the procedure of the
// connection's kind; returns its length in bytes.
std::size_t NewActionVersion(DatabaseConnection& connection, ODBCStatement& statement, const DatabaseObject& object,
                             std::uint8_t (&version)[VersionBufferSize]) {
  SQLBindCharParameter<128> sitename;
  std::int32_t id = static_cast<std::int32_t>(object.ID);
  std::int16_t isRemedo = object.IsRemedo ? 1 : 0;
  SQLLEN length = 0;
  const DatabaseKind kind = connection.GetDatabaseKind();
  switch (kind) {
    case DatabaseKind::SQLServer:
    case DatabaseKind::Relda:
      statement.CheckResult(SQLBindParameter(statement.GetHandle(), 1, SQL_PARAM_OUTPUT, SQL_C_BINARY, SQL_VARBINARY,
                                             VersionBufferSize, 0, version, VersionBufferSize, &length));
      sitename.Bind(statement, 2, UTF8Ref(ActionSiteName), false);
      BindInputParameter(statement, 3, id);
      BindInputParameter(statement, 4, isRemedo);
      statement.ExecuteDirect(UTF8Ref(StatementText<UpdateObjectManyVersionCall>(kind)));
      break;
    case DatabaseKind::PostgreSQL:
      sitename.Bind(statement, 1, UTF8Ref(ActionSiteName), false);
      BindInputParameter(statement, 2, id);
      BindInputParameter(statement, 3, isRemedo);
      statement.CheckResult(SQLBindCol(statement.GetHandle(), 1, SQL_C_BINARY, version, VersionBufferSize, &length));
      statement.ExecuteDirect(UTF8Ref(StatementText<UpdateObjectManyVersionCall>(kind)));
      if (!statement.Fetch()) throw NothingReturnedFromQuery();
      break;
  }
  statement.CloseCursor();
  statement.ResetParameters();
  statement.UnbindColumns();
  if (length <= 0) return 0;
  return std::min(static_cast<std::size_t>(length), VersionBufferSize);
}

std::string BuildActionsMerge(DatabaseKind kind) {
  std::string text;
  const auto join = [&](std::string_view separator, auto&& item) {
    for (std::size_t i = 0; i < ActionsColumnCount; ++i) {
      if (i > 0) text += separator;
      item(ActionsColumns[i]);
    }
  };
  const auto lower = [](std::string_view name) {
    std::string result(name);
    for (char& c : result)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return result;
  };
  switch (kind) {
    case DatabaseKind::SQLServer:
      text = "merge into ACTIONS as a using (values(";
      join(",", [&](const ActionsColumn&) { text += "?"; });
      text += ")) as v(";
      join(",", [&](const ActionsColumn& c) { text += lower(c.name); });
      text += ") on a.ID=v.id when matched then update set ";
      join(",", [&](const ActionsColumn& c) { text += std::string(c.name) + "=v." + lower(c.name); });
      text += " when not matched then insert ( ";
      join(",", [&](const ActionsColumn& c) { text += c.name; });
      text += " ) values (";
      join(",", [&](const ActionsColumn& c) { text += "v." + lower(c.name); });
      text += ");";
      break;
    case DatabaseKind::Relda:
      text = "merge into actions as a using table( values( ";
      join(", ", [&](const ActionsColumn& c) { text += std::string("cast( ? as ") + c.reldaType + " )"; });
      text += " ) ) v( ";
      join(", ", [&](const ActionsColumn& c) { text += std::string("p_") + c.name; });
      text += " ) on a.ID = v.p_ID when matched then update set (";
      join(", ", [&](const ActionsColumn& c) { text += c.name; });
      text += " )=( ";
      join(", ", [&](const ActionsColumn& c) { text += std::string("p_") + c.name; });
      text += " ) when not matched then insert(";
      join(", ", [&](const ActionsColumn& c) { text += c.name; });
      text += " ) values( ";
      join(", ", [&](const ActionsColumn& c) { text += std::string("p_") + c.name; });
      text += " );";
      break;
    case DatabaseKind::PostgreSQL:
      // Times of day and dates arrive as text.
      text = "INSERT INTO ACTIONS ( ";
      join(", ", [&](const ActionsColumn& c) { text += c.name; });
      text += " ) VALUES ( ";
      join(", ", [&](const ActionsColumn& c) {
        const std::string_view type = c.reldaType;
        text += type == "time" || type == "date" ? std::string("CAST( ? AS ") + c.reldaType + " )" : "?";
      });
      text += " ) ON CONFLICT ( ID ) DO UPDATE SET ";
      join(", ", [&](const ActionsColumn& c) { text += std::string(c.name) + " = EXCLUDED." + c.name; });
      break;
  }
  return text;
}

}  // namespace

std::string_view ActionsMergeText(DatabaseKind kind) {
  static const std::string sqlServer = BuildActionsMerge(DatabaseKind::SQLServer);
  static const std::string relda = BuildActionsMerge(DatabaseKind::Relda);
  static const std::string postgreSQL = BuildActionsMerge(DatabaseKind::PostgreSQL);
  switch (kind) {
    case DatabaseKind::SQLServer: return sqlServer;
    case DatabaseKind::Relda: return relda;
    case DatabaseKind::PostgreSQL: return postgreSQL;
  }
  return sqlServer;
}

std::size_t ActionTargetBatchSize(DatabaseKind kind) noexcept {
  switch (kind) {
    case DatabaseKind::SQLServer: return 250;
    case DatabaseKind::Relda:
    case DatabaseKind::PostgreSQL: return 1000;
  }
  return 250;
}

void CreateActionRows(DatabaseConnection& connection, std::uint32_t actionID, const DatabaseObject& object,
                      std::int32_t issuerID, std::uint32_t targetingMethod) {
  ODBCTransaction transaction(connection.GetODBCConnection());
  WriteActionDefinition(connection, object);
  {
    ODBCStatement statement(connection.GetODBCConnection());
    std::int32_t id = static_cast<std::int32_t>(actionID);
    std::int32_t issuer = issuerID;
    std::int16_t method = static_cast<std::int16_t>(targetingMethod == Untargeted ? ByRelevance : targetingMethod);
    BindInputParameter(statement, 1, id);
    BindInputParameter(statement, 2, issuer);
    BindInputParameter(statement, 3, method);
    statement.ExecuteDirect(UTF8Ref(StatementText<ActionCreateCall>(connection.GetDatabaseKind())));
    statement.CloseCursor();
    statement.ResetParameters();
  }
  const Action action(object, GetCurrentUniversalTime());
  std::uint64_t siteID =
      static_cast<std::uint32_t>(GetSiteIDByUndecoratedName(connection, UTF8Ref(ActionSiteName)));
  if (action.Issuer().IsOperatorSite() || action.Issuer().IsCustomSite())
    siteID = OperatorSiteID(static_cast<std::uint32_t>(issuerID));
  std::optional<std::uint64_t> sourceSiteID;
  if (action.HasSource()) sourceSiteID = FindSiteIDByURL(connection, action.SourceSiteURL());
  const std::int32_t stopperID = action.StoppedBy() ? GetUserIDByName(connection, action.StoppedBy()->Ref()) : 0;
  WriteActionsRow(connection, action, stopperID, siteID, sourceSiteID, issuerID, targetingMethod, 0);
  transaction.Commit();
}

ManyVersion WriteActionDefinition(DatabaseConnection& connection, const DatabaseObject& object) {
  DatabaseTransaction transaction = LockSiteExclusive(connection, UTF8Ref(ActionSiteName));
  ODBCStatement statement(connection.GetODBCConnection());
  std::uint8_t version[VersionBufferSize] = {};
  SQLLEN versionLength = static_cast<SQLLEN>(NewActionVersion(connection, statement, object, version));

  const AutoUString<UTF8> fields = DatabaseObject::SerializeFieldsXML(object.Fields);
  const std::optional<DateTime> expiration = GetActionExpirationTime(object);
  SQLBindCharParameter<32> username;
  SQLBindCharParameter<255> name;
  std::int32_t id = static_cast<std::int32_t>(object.ID);
  std::int32_t parentID = static_cast<std::int32_t>(object.ParentID);
  std::int16_t contentType = static_cast<std::int16_t>(object.ContentType);
  SQL_TIMESTAMP_STRUCT creationTime = SQLTimestampFromDateTime(DateTime(object.CreationTime, TimeZone(0)));
  SQL_TIMESTAMP_STRUCT expirationTime = {};
  SQLLEN expirationIndicator = SQL_NULL_DATA;
  if (expiration) {
    DateTime universal = *expiration;
    universal.SetZone(TimeZone(0));
    expirationTime = SQLTimestampFromDateTime(universal);
    expirationIndicator = 0;
  }
  SQLLEN fieldsLength = static_cast<SQLLEN>(fields.Length());
  const SQLHSTMT handle = statement.GetHandle();
  BindInputParameter(statement, 1, id);
  statement.CheckResult(SQLBindParameter(handle, 2, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_VARBINARY, VersionBufferSize, 0,
                                         version, VersionBufferSize, &versionLength));
  BindInputParameter(statement, 3, parentID);
  statement.CheckResult(SQLBindParameter(handle, 4, SQL_PARAM_INPUT, SQL_C_TIMESTAMP, SQL_TIMESTAMP, 19, 3,
                                         &creationTime, 0, nullptr));
  statement.CheckResult(SQLBindParameter(handle, 5, SQL_PARAM_INPUT, SQL_C_TIMESTAMP, SQL_TIMESTAMP, 19, 3,
                                         &expirationTime, 0, &expirationIndicator));
  username.Bind(statement, 6, object.Username.Ref(), false);
  BindInputParameter(statement, 7, contentType);
  name.Bind(statement, 8, object.Name.Ref(), false);
  statement.CheckResult(SQLBindParameter(handle, 9, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY, 0, 0,
                                         const_cast<char*>(fields.Begin()), fieldsLength, &fieldsLength));
  statement.ExecuteDirect(UTF8Ref(StatementText<ActionDefinitionInsert>(connection.GetDatabaseKind())));
  transaction.Commit();
  return ManyVersion::FromBinary(ConstData(version, static_cast<std::size_t>(versionLength)));
}

void WriteActionsRow(DatabaseConnection& connection, const Action& action, std::int32_t stopperID,
                     std::uint64_t siteID, std::optional<std::uint64_t> sourceSiteID, std::int32_t issuerID,
                     std::uint32_t targetingMethod, std::int32_t isDeleted) {
  {
    ODBCStatement statement(connection.GetODBCConnection());
    std::int32_t id = static_cast<std::int32_t>(action.ID());
    std::int32_t deleted = isDeleted;
    std::int64_t site = static_cast<std::int64_t>(siteID);
    BindInputParameter(statement, 1, id);
    BindInputParameter(statement, 2, deleted);
    BindInputParameter(statement, 3, site);
    ActionsRowParameters record;
    SQLUSMALLINT number = 4;
    BindActionsRowParameters(statement, action, issuerID, stopperID, sourceSiteID, record, number);
    statement.ExecuteDirect(UTF8Ref(ActionsMergeText(connection.GetDatabaseKind())));
  }
  WriteActionFields(connection, action.ID(), action.MIMEFields());
  WriteActionParameters(connection, action);
  WriteActionUserGroups(connection, action.ID(), action.Settings());
  if (targetingMethod == ByComputerName)
    WriteActionTargetNames(connection, action);
  else if (targetingMethod == ByComputerID)
    WriteActionTargetStatic(connection, action);
}

void WriteActionFields(DatabaseConnection& connection, std::uint32_t actionID, const ActionMIMEFieldMap& fields) {
  if (fields.empty()) return;
  ODBCStatement statement(connection.GetODBCConnection());
  std::int32_t id = static_cast<std::int32_t>(actionID);
  BindInputParameter(statement, 1, id);
  SQLBindCharParameter<1024> name;
  WideStringParameter value;
  const std::string_view sql = StatementText<ActionFieldsMerge>(connection.GetDatabaseKind());
  for (const auto& [fieldName, fieldValue] : fields) {
    name.Bind(statement, 2, fieldName.Ref(), false);
    value.Bind(statement, 3, fieldValue.Ref());
    statement.ExecuteDirect(UTF8Ref(sql));
    statement.CloseCursor();
  }
}

void WriteActionParameters(DatabaseConnection& connection, const Action& action) {
  if (action.Parameters().empty()) return;
  ODBCStatement statement(connection.GetODBCConnection());
  statement.Prepare(UTF8Ref(StatementText<ActionParametersMerge>(connection.GetDatabaseKind())));
  std::int32_t id = static_cast<std::int32_t>(action.ID());
  BindInputParameter(statement, 1, id);
  SQLBindCharParameter<1024> name;
  WideStringParameter value;
  for (const auto& [parameterName, parameterValue] : action.Parameters()) {
    name.Bind(statement, 2, parameterName.Ref(), false);
    value.Bind(statement, 3, parameterValue.Ref());
    statement.Execute();
    statement.CloseCursor();
  }
}

void WriteActionUserGroups(DatabaseConnection& connection, std::uint32_t actionID, const ActionSettings& settings) {
  if (settings.ActiveUserType != 2 || settings.UIGroups.empty()) return;
  ODBCStatement statement(connection.GetODBCConnection());
  statement.Prepare(UTF8Ref(StatementText<ActionUserGroupsMerge>(connection.GetDatabaseKind())));
  std::int32_t id = static_cast<std::int32_t>(actionID);
  std::int32_t rowID = 0;
  std::int32_t type = 0;
  SQLBindCharParameter<1024> name;
  SQLBindCharParameter<1024> sid;
  BindInputParameter(statement, 1, id);
  BindInputParameter(statement, 2, rowID);
  BindInputParameter(statement, 3, type);
  for (const UserRequirementEntry& entry : settings.UIGroups) {
    type = entry.Type >= 1 && entry.Type <= 3 ? static_cast<std::int32_t>(entry.Type) : 0;
    const bool named = type == 2 || type == 3;
    name.Bind(statement, 4, named ? entry.Name.Ref() : UTF8Ref(""), !named);
    sid.Bind(statement, 5, type == 3 ? entry.SID.Ref() : UTF8Ref(""), type != 3);
    statement.Execute();
    statement.CloseCursor();
    ++rowID;
  }
}

void WriteActionTargetNames(DatabaseConnection& connection, const Action& action) {
  const auto* data = dynamic_cast<const NameSetTargetingData*>(action.Targeting().GetTargetingData());
  if (data == nullptr || data->names.empty()) return;
  ODBCStatement statement(connection.GetODBCConnection());
  statement.Prepare(UTF8Ref(StatementText<ActionTargetNamesMerge>(connection.GetDatabaseKind())));
  std::int32_t id = static_cast<std::int32_t>(action.ID());
  BindInputParameter(statement, 1, id);
  SQLBindCharParameter<1024> name;
  for (const AutoUString<UTF8>& computerName : data->names) {
    name.Bind(statement, 2, computerName.Ref(), false);
    statement.Execute();
    statement.CloseCursor();
  }
}

void WriteActionTargetStatic(DatabaseConnection& connection, const Action& action) {
  const auto* data = dynamic_cast<const IDSetTargetingData*>(action.Targeting().GetTargetingData());
  if (data == nullptr) return;
  std::vector<ActionTargetRow> rows;
  rows.reserve(data->ids.size());
  for (const std::uint32_t computerID : data->ids)
    rows.push_back({static_cast<std::int32_t>(action.ID()), static_cast<std::int64_t>(computerID)});
  ExecuteBatchWithProgress(connection, UTF8Ref(StatementText<ActionTargetStaticMerge>(connection.GetDatabaseKind())),
                           rows, GetIgnoreProgressReceiver(), ActionTargetBatchSize(connection.GetDatabaseKind()));
}

void UpdateActionObject(DatabaseConnection& connection, const DatabaseObject& object) {
  ODBCTransaction transaction(connection.GetODBCConnection());
  WriteActionDefinition(connection, object);
  const Action action(object, GetCurrentUniversalTime());
  WriteActionFields(connection, action.ID(), action.MIMEFields());
  transaction.Commit();
}

void ExecuteBatchWithProgress(DatabaseConnection& connection, UTF8Ref sql, const std::vector<ActionTargetRow>& rows,
                              ProgressReceiver& progress, std::size_t batchSize) {
  const std::size_t count = rows.size();
  if (count == 0) return;
  ORV_REQUIRE(batchSize > 0);
  ODBCStatement statement(connection.GetODBCConnection());
  statement.SetAttribute(SQL_ATTR_PARAM_BIND_TYPE, static_cast<std::int32_t>(sizeof(ActionTargetRow)));
  std::size_t i = 0;
  while (i < count) {
    ODBCTransaction transaction(connection.GetODBCConnection());
    std::size_t committed = 0;
    while (committed < ActionTargetCommitSize && i < count) {
      const std::size_t n = std::min(batchSize, count - i);
      statement.SetAttribute(SQL_ATTR_PARAMSET_SIZE, static_cast<std::int32_t>(n));
      ActionTargetRow* first = const_cast<ActionTargetRow*>(&rows[i]);
      statement.CheckResult(SQLBindParameter(statement.GetHandle(), 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                                             &first->ActionID, 0, nullptr));
      statement.CheckResult(SQLBindParameter(statement.GetHandle(), 2, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0,
                                             0, &first->ComputerID, 0, nullptr));
      statement.ExecuteDirect(sql);
      statement.CloseCursor();
      progress.Progress(static_cast<double>(n));
      i += batchSize;
      committed += batchSize;
    }
    const bool outermost = transaction.IsOwner();
    transaction.Commit();
    if (outermost && IsLogCategoryEnabled(UTF8Ref("debug")))
      LogLine(UTF8Ref("debug")) << "ExecuteBatchWithProgress: commitSize = " << ActionTargetCommitSize
                                << ", maxBatchSize = " << batchSize << "; Committing at i = " << std::min(i, count)
                                << " over " << count << " rows";
  }
  statement.CloseCursor();
}
