#include "Shared/Database/Queries/ComputerGroupMatching.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/DatabaseSecurityData.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCParameters.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/Masthead/Masthead.h"
#include "Shared/Store/SiteStoreNames.h"

AutoUString<UTF8> GetUsernameByMastheadUsername(DatabaseConnection& connection, UTF8Ref mastheadUsername) {
  ODBCStatement statement(connection.GetODBCConnection());
  SQLBindCharParameter<255> name;
  name.Bind(statement, 1, mastheadUsername, false);
  statement.ExecuteDirect(UTF8Ref(UsernameByMastheadUsernameSelect));
  if (!statement.Fetch()) throw NothingReturnedFromQuery();
  return statement.GetStringColumn(1);
}

std::uint32_t MatchComputerGroupRows(DatabaseConnection& connection, const ComputerGroupMap& requested,
                                     const ComputerGroupRows& rows) {
  return MatchComputerGroupRows(connection, GetDatabaseMasthead(connection), requested, rows);
}

std::uint32_t MatchComputerGroupRows(DatabaseConnection& connection, const Masthead& masthead,
                                     const ComputerGroupMap& requested, const ComputerGroupRows& rows) {
  std::uint32_t count = 0;
  for (const std::unique_ptr<ComputerGroupRow>& row : rows) {
    const auto entry = requested.find(row->Name());
    if (entry == requested.end()) continue;
    if (entry->second.Ref() == row->SiteName().Ref()) {
      ++count;
      continue;
    }
    AutoUString<UTF8> user;
    try {
      user = GetUsernameByMastheadUsername(connection, row->SiteName().Ref());
    } catch (const NothingReturnedFromQuery&) {
      continue;
    }
    const MastheadOperator& op = masthead.FindOperator(row->SiteName().Ref());
    if (op.sequence <= 0) continue;
    row->SetSiteName(OperatorSiteStoreName(static_cast<std::uint32_t>(op.sequence)).Ref());
    if (user.Ref() == entry->second.Ref()) ++count;
  }
  return count;
}
