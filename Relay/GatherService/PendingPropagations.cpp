#include "Relay/GatherService/PendingPropagations.h"

#include "Shared/CustomSites/CustomSiteName.h"
#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCInputParameters.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"

#include <sqlext.h>

std::set<PropagationSite> ReadPendingPropagations(DatabaseConnection& connection, std::int64_t highestSequence) {
  ODBCStatement statement(connection.GetODBCConnection());
  SQLBIGINT sequence = highestSequence;
  BindInputParameter(statement, 1, sequence);
  statement.ExecuteDirect(UTF8Ref(ReadPendingPropagationsQuery::Text));
  std::set<PropagationSite> sites;
  while (statement.Fetch()) {
    const AutoUString<UTF8> type = statement.GetStringColumn(1);
    const AutoUString<UTF8> name = statement.GetStringColumn(2);
    if (type.View() == "0") {
      sites.insert(PropagationSite::MasterActionSite());
    } else if (type.View() == "1") {
      sites.insert(PropagationSite::OperatorSite(name.Ref()));
    } else if (IsValidSiteName(name.Ref())) {
      sites.insert(PropagationSite::CustomSite(CustomSiteName(name.Ref())));
    } else if (IsLogCategoryEnabled(UTF8Ref("critical"))) {
      LogLine(UTF8Ref("critical")) << UTF8Ref("Pending propagation of type ") << type.Ref()
                                   << UTF8Ref(" names no valid site: '") << name.Ref() << UTF8Ref("'");
    }
  }
  return sites;
}

void DeletePendingPropagations(DatabaseConnection& connection, std::int64_t highestSequence) {
  ODBCStatement statement(connection.GetODBCConnection());
  SQLBIGINT sequence = highestSequence;
  BindInputParameter(statement, 1, sequence);
  statement.ExecuteDirect(UTF8Ref(DeletePendingPropagationsStatement::Text));
}
