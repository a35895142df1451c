#include "Shared/Database/Queries/Results/PropertyResultSelectors.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/StatementText.h"
#include "Shared/Portable/Ascii/TextOperations.h"
#include "Shared/Portable/Net/CGIParameterMgr.h"
#include "Shared/Portable/Net/HTTPRequestError.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"

namespace {

bool ParseID(UTF8Ref text, std::int32_t& id) { return TryParseSigned32(text, id) == ParseStatus::Parsed; }

PropertyKey ParsePropertyKey(UTF8Ref text) {
  const std::string_view view = text.View();
  if (view.size() >= 2 && view.front() == '(' && view.back() == ')') {
    const std::vector<UTF8Ref> parts =
        SplitText(UTF8Ref(text.begin + 1, text.end - 1), UTF8Ref(","), false, true);
    PropertyKey key;
    if (parts.size() == 3 && ParseID(parts[0], key.siteID) && ParseID(parts[1], key.analysisID) &&
        ParseID(parts[2], key.propertyID)) {
      return key;
    }
  }
  throw HTTPRequestError(400, UTF8Ref("invalid rpid parameter"));
}

}  // namespace

std::vector<PropertyResultSelector> ParsePropertyResultSelectors(const CGIParameterMgr& parameters) {
  std::vector<PropertyResultSelector> selectors;
  for (const auto& value : parameters.GetOrEmpty(UTF8Ref("rpid")).Values()) selectors.emplace_back(ParsePropertyKey(value.Ref()));
  for (const auto& value : parameters.GetOrEmpty(UTF8Ref("cid")).Values()) {
    std::int32_t id = 0;
    if (!ParseID(value.Ref(), id)) throw HTTPRequestError(400, UTF8Ref("invalid cid parameter"));
    selectors.emplace_back(static_cast<ComputerID>(id));
  }
  return selectors;
}

PropertyResultSelectorTables::PropertyResultSelectorTables(DatabaseConnection& connection,
                                                           const std::vector<PropertyResultSelector>& selectors)
    : connection_(connection) {
  const DatabaseKind kind = connection.GetDatabaseKind();
  if (kind == DatabaseKind::PostgreSQL) Drop();  // tables an earlier query left on this pooled connection
  ODBCStatement(connection.GetODBCConnection())
      .ExecuteDirect(UTF8Ref(StatementText<PropertyResultsPropertiesCreate>(kind)));
  try {
    ODBCStatement(connection.GetODBCConnection())
        .ExecuteDirect(UTF8Ref(StatementText<PropertyResultsComputersCreate>(kind)));
    SQLINTEGER numbers[3] = {};
    ODBCStatement addProperty(connection.GetODBCConnection());
    ODBCStatement addComputer(connection.GetODBCConnection());
    for (SQLUSMALLINT i = 0; i < 3; ++i) {
      addProperty.CheckResult(SQLBindParameter(addProperty.GetHandle(), i + 1, SQL_PARAM_INPUT, SQL_C_SLONG,
                                               SQL_INTEGER, 0, 0, &numbers[i], 0, nullptr));
    }
    addComputer.CheckResult(SQLBindParameter(addComputer.GetHandle(), 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER,
                                             0, 0, &numbers[0], 0, nullptr));
    for (const PropertyResultSelector& selector : selectors) {
      if (const PropertyKey* key = std::get_if<PropertyKey>(&selector)) {
        numbers[0] = key->siteID;
        numbers[1] = key->analysisID;
        numbers[2] = key->propertyID;
        addProperty.ExecuteDirect(UTF8Ref(StatementText<PropertyResultsPropertyAdd>(kind)));
        addProperty.CloseCursor();
      } else {
        numbers[0] = static_cast<SQLINTEGER>(std::get<ComputerID>(selector));
        addComputer.ExecuteDirect(UTF8Ref(StatementText<PropertyResultsComputerAdd>(kind)));
        addComputer.CloseCursor();
      }
    }
  } catch (...) {
    Drop();
    throw;
  }
}

PropertyResultSelectorTables::~PropertyResultSelectorTables() { Drop(); }

void PropertyResultSelectorTables::Drop() noexcept {
  try {
    ODBCStatement(connection_.GetODBCConnection())
        .ExecuteDirectAllResults(UTF8Ref(StatementText<PropertyResultsTablesDrop>(connection_.GetDatabaseKind())));
  } catch (...) {
  }
}
