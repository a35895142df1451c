#include "Shared/Store/Actions/ActionReaders.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCColumns.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCInputParameters.h"
#include "Shared/Database/ODBCParameters.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/ObjectDefinitionColumns.h"
#include "Shared/Portable/Charsets/WindowsCharacterSetResult.h"
#include "Shared/Store/Actions/BinaryCollections.h"

#include <string>

namespace {

// Runs a query of one integer column bound to one integer parameter and
// hands every value to `onRow`.
template <class OnRow>
void QueryIntegers(DatabaseConnection& connection, std::string_view sql, std::int32_t parameter, OnRow&& onRow) {
  ODBCStatement statement(connection.GetODBCConnection());
  std::int32_t value = parameter;
  BindInputParameter(statement, 1, value);
  std::int32_t column = 0;
  SQLLEN indicator = 0;
  statement.CheckResult(SQLBindCol(statement.GetHandle(), 1, SQL_C_SLONG, &column, 0, &indicator));
  statement.ExecuteDirect(UTF8Ref(sql));
  while (statement.Fetch()) {
    if (!onRow(indicator == SQL_NULL_DATA ? 0 : column)) break;
  }
  statement.CloseCursor();
}

}  // namespace

ActionIDSet ReadActionIDSet(DataReader& body) {
  ActionIDSet ids;
  ReadUInt32SetBinary(body, ids);
  return ids;
}

std::int32_t GetActionIssuer(DatabaseConnection& connection, std::uint32_t actionID) {
  std::optional<std::int32_t> issuer;
  QueryIntegers(connection, ActionReaderStatements::Issuer, static_cast<std::int32_t>(actionID),
                [&](std::int32_t value) {
                  issuer = value;
                  return false;
                });
  if (!issuer) throw NothingReturnedFromQuery();
  return *issuer;
}

bool IsMasterOperator(DatabaseConnection& connection, std::int32_t userID) {
  bool found = false;
  QueryIntegers(connection, ActionReaderStatements::IsMaster, userID, [&](std::int32_t) {
    found = true;
    return false;
  });
  return found;
}

ActionIDSet GetChildActionIDs(DatabaseConnection& connection, std::uint32_t actionID) {
  ActionIDSet ids;
  QueryIntegers(connection, ActionReaderStatements::ChildIDs, static_cast<std::int32_t>(actionID),
                [&](std::int32_t value) {
                  ids.insert(static_cast<std::uint32_t>(value));
                  return true;
                });
  return ids;
}

std::vector<std::uint32_t> GetOpenActionIDs(DatabaseConnection& connection) {
  ODBCStatement statement(connection.GetODBCConnection());
  std::int32_t column = 0;
  SQLLEN indicator = 0;
  statement.CheckResult(SQLBindCol(statement.GetHandle(), 1, SQL_C_SLONG, &column, 0, &indicator));
  statement.ExecuteDirect(UTF8Ref(ActionReaderStatements::OpenIDs));
  std::vector<std::uint32_t> ids;
  while (statement.Fetch()) ids.push_back(static_cast<std::uint32_t>(column));
  statement.CloseCursor();
  return ids;
}

std::optional<DatabaseObject> FetchActionObject(DatabaseConnection& connection, std::uint32_t actionID,
                                                bool liveOnly) {
  std::string sql(ActionReaderStatements::FetchObject);
  if (liveOnly) sql += ActionReaderStatements::LiveOnly;
  ODBCStatement statement(connection.GetODBCConnection());
  std::int32_t id = static_cast<std::int32_t>(actionID);
  BindInputParameter(statement, 1, id);
  ObjectDefinitionColumns columns(statement, true, true);
  statement.ExecuteDirect(UTF8Ref(sql));
  if (!statement.Fetch()) return std::nullopt;
  DatabaseObject object;
  object.Sitename.Assign(UTF8Ref("ActionSite"));
  object.IsRemedo = false;
  columns.Read(object);
  statement.CloseCursor();
  return object;
}

void GetActionObject(DatabaseConnection& connection, std::uint32_t actionID, DatabaseObject& object, bool liveOnly) {
  std::optional<DatabaseObject> found = FetchActionObject(connection, actionID, liveOnly);
  if (!found) throw NothingReturnedFromQuery();
  object = std::move(*found);
}

std::optional<AutoUString<UTF8>> GetActionName(DatabaseConnection& connection, std::uint32_t actionID) {
  ODBCStatement statement(connection.GetODBCConnection());
  std::int32_t id = static_cast<std::int32_t>(actionID);
  BindInputParameter(statement, 1, id);
  SQLTextColumn<128> name;
  name.Bind(statement, 1);
  statement.ExecuteDirect(UTF8Ref(ActionReaderStatements::Name));
  if (!statement.Fetch() || name.Indicator() == SQL_NULL_DATA) return std::nullopt;
  try {
    return name.GetText();
  } catch (const WindowsCharacterSetResult&) {
    return std::nullopt;
  }
}

std::int32_t GetUserIDByName(DatabaseConnection& connection, UTF8Ref name) {
  ODBCStatement statement(connection.GetODBCConnection());
  SQLBindCharParameter<255> mastheadName;
  SQLBindCharParameter<255> userName;
  mastheadName.Bind(statement, 1, name, false);
  userName.Bind(statement, 2, name, false);
  std::int32_t userID = 0;
  SQLLEN indicator = 0;
  statement.CheckResult(SQLBindCol(statement.GetHandle(), 1, SQL_C_SLONG, &userID, 0, &indicator));
  statement.ExecuteDirect(UTF8Ref(ActionReaderStatements::UserIDByName));
  if (!statement.Fetch() || indicator == SQL_NULL_DATA) return 0;
  return userID;
}
