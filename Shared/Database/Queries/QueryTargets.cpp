#include "Shared/Database/Queries/QueryTargets.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/DatabaseSecurityData.h"
#include "Shared/Database/ODBCInputParameters.h"
#include "Shared/Database/ODBCParameters.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/Queries/ComputerGroupMatching.h"
#include "Shared/Database/Queries/ComputerGroupRow.h"
#include "Shared/Database/Queries/Objects/GetReservedPropertyMap.h"
#include "Shared/Database/StatementText.h"
#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Ascii/TextOperations.h"
#include "Shared/Portable/Formatting/FormatOverrideContext.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/RelevanceEvaluation/Evaluation/RelevanceString.h"
#include "Shared/Portable/Settings/ConfigurationNumber.h"
#include "Shared/Store/DatabaseObject.h"

#include <list>
#include <optional>
#include <string>

namespace {

// Names and group names are bound one parameter each; the driver reads the
// holders at execution, so they stay where they were made.
template <std::size_t N>
using TextParameters = std::list<SQLBindCharParameter<N>>;

std::vector<std::uint32_t> ParseComputerIDs(UTF8Ref list) {
  std::vector<std::uint32_t> ids;
  for (const UTF8Ref piece : SplitText(list, UTF8Ref("|"), true, true)) {
    std::uint32_t id = 0;
    if (TryParseUnsigned32(piece, id) == ParseStatus::Parsed) ids.push_back(id);
  }
  return ids;
}

// Adds the rows one fetched group contributes; false when none of its fields
// holds a computer list or an automatic group's relevance, so the query must
// go out by relevance.
bool AddGroupRows(UTF8Ref name, std::uint32_t id, UTF8Ref site, UTF8Ref document, ComputerGroupRows& rows) {
  std::vector<ContentField> fields;
  DatabaseObject::ParseFieldsXML(document, fields);
  bool listOrGroup = false;
  for (const ContentField& field : fields) {
    const UTF8Ref fieldName = field.Name.Ref();
    if (fieldName == UTF8Ref("SelectedComputerList")) {
      rows.push_back(
          std::make_unique<ComputerGroupWithAssignments>(name, id, site, ParseComputerIDs(field.Contents.Ref())));
      listOrGroup = true;
    } else if (fieldName == UTF8Ref("GroupRelevance")) {
      rows.push_back(std::make_unique<ComputerGroupWithRelevance>(name, id, site, false, UTF8Ref()));
      listOrGroup = true;
    } else if (fieldName == UTF8Ref("CustomRelevance")) {
      rows.push_back(std::make_unique<ComputerGroupWithRelevance>(name, id, site, true, field.Contents.Ref()));
    }
  }
  return listOrGroup;
}

}  // namespace

QueryGroupsEmpty::QueryGroupsEmpty()
    : ExceptionPL(GetFormatOverrideContext().GetOverride(
          "The query cannot be submitted because specified groups are empty or non-existent.")) {}

QueryGroupsMissing::QueryGroupsMissing()
    : ExceptionPL(GetFormatOverrideContext().GetOverride("One or more computer groups used as target do not exist.")) {}

std::uint32_t MaxTargetsForGroups() {
  return ConfigurationNumber(ConfigurationScope::ClientSetting, "Hestral Server", "Orvane Query", "MaxTargetsForGroups",
                             100)
      .Value();
}

void GetComputersByName(DatabaseConnection& connection, const ComputerNameSet& names, std::vector<std::uint32_t>& ids) {
  if (names.empty()) return;
  GetComputersByName(connection, GetComputerNamePropertyID(connection), names, ids);
}

void GetComputersByName(DatabaseConnection& connection, const ReservedPropertyEntry& computerName,
                        const ComputerNameSet& names, std::vector<std::uint32_t>& ids) {
  if (names.empty()) return;
  ODBCStatement statement(connection.GetODBCConnection());
  // A stored property's results are those of its only property, number 1.
  SQLINTEGER property[3] = {computerName.siteID, computerName.id, 1};
  for (SQLUSMALLINT i = 0; i < 3; ++i) BindInputParameter(statement, static_cast<SQLUSMALLINT>(i + 1), property[i]);

  std::string sql(StatementText<ComputersByNameSelect>(connection.GetDatabaseKind()));
  TextParameters<7936> parameters;
  SQLUSMALLINT parameter = 4;
  for (const AutoUString<UTF8>& name : names) {
    sql += parameter == 4 ? "?" : ",?";
    const std::string lowered = LowerCasedCopy(name.Ref().View());
    parameters.emplace_back().Bind(statement, parameter++, UTF8Ref(lowered), false);
  }
  sql += ")";

  SQLINTEGER computer = 0;
  SQLLEN indicator = 0;
  statement.CheckResult(SQLBindCol(statement.GetHandle(), 1, SQL_C_SLONG, &computer, 0, &indicator));
  statement.ExecuteDirect(UTF8Ref(sql));
  while (statement.Fetch()) ids.push_back(static_cast<std::uint32_t>(computer));
}

void GetQueryTargetsForGroups(DatabaseConnection& connection, const ComputerGroupMap& groups,
                              std::vector<std::uint32_t>& ids, AutoUString<UTF8>& relevance) {
  relevance = AutoUString<UTF8>(UTF8Ref("false"));
  if (groups.empty()) return;
  GetQueryTargetsForGroups(connection, GetDatabaseMasthead(connection), groups, ids, relevance);
}

void GetQueryTargetsForGroups(DatabaseConnection& connection, const Masthead& masthead, const ComputerGroupMap& groups,
                              std::vector<std::uint32_t>& ids, AutoUString<UTF8>& relevance) {
  const std::uint32_t maxTargets = MaxTargetsForGroups();
  relevance = AutoUString<UTF8>(UTF8Ref("false"));
  if (groups.empty()) return;

  ODBCStatement statement(connection.GetODBCConnection());
  std::string sql(QueryTargetGroupsSelect);
  sql += "and (";
  TextParameters<255> parameters;
  SQLUSMALLINT parameter = 1;
  for (const auto& [name, site] : groups) {
    if (parameter > 1) sql += "or";
    sql += " ( D.Name = ? ) ";
    parameters.emplace_back().Bind(statement, parameter++, name.Ref(), false);
  }
  sql += ")";

  SQLINTEGER id = 0;
  SQLLEN indicator = 0;
  statement.CheckResult(SQLBindCol(statement.GetHandle(), 1, SQL_C_SLONG, &id, 0, &indicator));
  statement.ExecuteDirect(UTF8Ref(sql));
  ComputerGroupRows rows;
  bool needsRelevance = false;
  while (statement.Fetch()) {
    // Names and site names are read whole, whatever their length.
    const AutoUString<UTF8> name = statement.GetStringColumn(2);
    const AutoUString<UTF8> site = statement.GetStringColumn(3);
    const AutoUString<Binary8Bit> document = statement.GetBinaryColumn(4);
    if (!AddGroupRows(name.Ref(), static_cast<std::uint32_t>(id), site.Ref(), UTF8Ref::FromData(document.Ref().AsData()),
                      rows))
      needsRelevance = true;
  }
  statement.CloseCursor();

  const std::uint32_t matched = MatchComputerGroupRows(connection, masthead, groups, rows);

  std::vector<AutoUString<UTF8>> relevances;
  std::vector<AutoUString<UTF8>> newerClientRelevances;
  for (const std::unique_ptr<ComputerGroupRow>& row : rows) row->Write(ids, relevances, newerClientRelevances);

  if (!newerClientRelevances.empty() || ids.size() > maxTargets || needsRelevance) {
    ids.clear();
    if (!relevances.empty()) relevance = MakeRelevanceDisjunction(relevances);
    if (!newerClientRelevances.empty())
      relevance = MakeRelevanceDisjunction(
          relevance.Ref(), MakeRelevanceConjunction(UTF8Ref("version of client > \"9.5.2\""),
                                                    MakeRelevanceDisjunction(newerClientRelevances).Ref())
                               .Ref());
  }
  if (ids.empty() && relevance.Ref() == UTF8Ref("false")) throw QueryGroupsEmpty();
  if (matched < groups.size()) throw QueryGroupsMissing();
}
