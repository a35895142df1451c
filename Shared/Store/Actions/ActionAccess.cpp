#include "Shared/Store/Actions/ActionAccess.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/Interface/ServerDataUser.h"
#include "Shared/Database/ODBCInputParameters.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/Queries/VisibleComputersTable.h"
#include "Shared/Database/StatementText.h"
#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "Shared/Store/Actions/ActionReaders.h"

#include <algorithm>

namespace {

bool HasRows(DatabaseConnection& connection, std::string_view sql, std::int32_t first, std::int32_t second) {
  ODBCStatement statement(connection.GetODBCConnection());
  BindInputParameter(statement, 1, first);
  BindInputParameter(statement, 2, second);
  statement.ExecuteDirect(UTF8Ref(sql));
  const bool found = statement.Fetch();
  statement.CloseCursor();
  return found;
}

TextPairList ParseManagementRights(ConstData stored) {
  ConstDataReader reader(stored);
  try {
    return ReadTextPairList(reader);
  } catch (const NoMoreData&) {
    throw MalformedManagementRights();
  }
}

}  // namespace

MalformedManagementRights::MalformedManagementRights()
    : ExceptionPL("The stored management rights are not a list of computer assignments.") {}

std::set<std::uint32_t> RolesOfUser(DatabaseConnection& connection, std::int32_t userID) {
  ODBCStatement statement(connection.GetODBCConnection());
  std::int32_t user = userID;
  BindInputParameter(statement, 1, user);
  std::int32_t role = 0;
  SQLLEN indicator = 0;
  statement.CheckResult(SQLBindCol(statement.GetHandle(), 1, SQL_C_SLONG, &role, 0, &indicator));
  statement.ExecuteDirect(UTF8Ref(ActionAccessStatements::RolesOfUser));
  std::set<std::uint32_t> roles;
  while (statement.Fetch()) roles.insert(static_cast<std::uint32_t>(role));
  statement.CloseCursor();
  return roles;
}

std::optional<TextPairList> ManagementRightsOfOperator(DatabaseConnection& connection, std::int32_t userID,
                                                              const ManagementRightsVerifier& verifier) {
  ODBCStatement statement(connection.GetODBCConnection());
  std::int32_t user = userID;
  BindInputParameter(statement, 1, user);
  statement.ExecuteDirect(UTF8Ref(ActionAccessStatements::ManagementRights));
  if (!statement.Fetch()) return std::nullopt;
  AutoUString<Binary8Bit> rights;
  if (statement.GetBinaryColumnInto(1, rights) < 0) return std::nullopt;
  const AutoUString<UTF8> signedData = statement.GetStringColumn(2);
  statement.CloseCursor();
  const ConstData stored(reinterpret_cast<const std::uint8_t*>(rights.Begin()), rights.Length());
  verifier.Verify(userID, stored, signedData.Ref());
  return ParseManagementRights(stored);
}

bool ManagementRightsContained(const TextPairList& rights, const TextPairList& of) {
  return std::all_of(rights.begin(), rights.end(), [&](const TextPair& right) {
    return std::any_of(of.begin(), of.end(), [&](const TextPair& candidate) {
      return candidate.first.View() == right.first.View() && candidate.second.View() == right.second.View();
    });
  });
}

bool CanActOnActions(DatabaseConnection& connection, const ServerDataUser& user,
                     const ManagementRightsVerifier& verifier, const ActionIDSet& ids) {
  if (user.IsMaster()) return true;
  const std::int32_t callerID = user.GetUserID();
  const std::set<std::uint32_t> callerRoles = RolesOfUser(connection, callerID);
  std::optional<std::optional<TextPairList>> callerRights;
  for (const std::uint32_t id : ids) {
    const std::int32_t issuerID = GetActionIssuer(connection, id);
    if (issuerID == callerID) continue;
    if (!user.ShowOtherUsersActions()) return false;
    if (IsMasterOperator(connection, issuerID)) return false;
    const std::set<std::uint32_t> issuerRoles = RolesOfUser(connection, issuerID);
    if (!std::includes(callerRoles.begin(), callerRoles.end(), issuerRoles.begin(), issuerRoles.end())) return false;
    const std::optional<TextPairList> issuerRights = ManagementRightsOfOperator(connection, issuerID, verifier);
    if (!issuerRights) return false;
    if (!callerRights) callerRights = ManagementRightsOfOperator(connection, callerID, verifier);
    if (!*callerRights || !ManagementRightsContained(*issuerRights, **callerRights)) return false;
  }
  return true;
}

bool CanSeeAction(DatabaseConnection& connection, const ServerDataUser& user, std::uint32_t actionID) {
  if (user.IsMaster() || user.CanReadAllComputerResults()) return true;
  const std::int32_t userID = user.GetUserID();
  const std::int32_t id = static_cast<std::int32_t>(actionID);
  const DatabaseKind kind = connection.GetDatabaseKind();
  if (user.ShowOtherUsersActions()) {
    const VisibleComputersTable visible(connection, userID);
    return HasRows(connection, StatementText<CanSeeActionCall>(kind), id, userID);
  }
  const std::string_view sql = kind == DatabaseKind::SQLServer ? ActionAccessStatements::VisibleThroughIssuerSQLServer
                                                               : ActionAccessStatements::VisibleThroughIssuer;
  return HasRows(connection, sql, userID, id);
}
