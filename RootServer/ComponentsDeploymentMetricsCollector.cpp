#include "RootServer/ComponentsDeploymentMetricsCollector.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ExternalObjectDefinitions.h"
#include "Shared/Database/ODBCColumns.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/Queries/ActionSiteFilters.h"
#include "Shared/Database/Queries/ActionSiteObjects.h"
#include "Shared/Database/Queries/Results/GetPropertyResults.h"
#include "Shared/Portable/Ascii/TextOperations.h"
#include "Shared/Portable/JSON/JSONWriter.h"
#include "Shared/Portable/Lines/FlattenLines.h"
#include "Shared/Portable/Text/UStringBuilder.h"
#include "Shared/Sites/AnalysisStore.h"
#include "Shared/Sites/FetchSites.h"
#include "Shared/Sites/SiteIndex.h"

#include <sql.h>
#include <sqlext.h>

#include <string_view>
#include <vector>

namespace {

constexpr std::uint32_t OperatingSystemReservedNumber = 1;
constexpr std::string_view SiteNameOfSiteIDSelect = "select Sitename from SITENAMEMAP where SiteID = ?";

AutoUString<UTF8> GetSiteNameMapName(DatabaseConnection& connection, std::int32_t siteID) {
  ODBCStatement statement(connection.GetODBCConnection());
  SQLINTEGER id = siteID;
  statement.CheckResult(
      SQLBindParameter(statement.GetHandle(), 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &id, 0, nullptr));
  SQLTextColumn<255> name;
  name.Bind(statement, 1);
  statement.ExecuteDirect(UTF8Ref(SiteNameOfSiteIDSelect));
  if (!statement.Fetch()) throw NothingReturnedFromQuery();
  return name.GetText();
}

// Receives rows into a function, so that each kind of row keeps its own rule.
template <class Handle>
class CallbackRowReceiver : public RowReceiver<PropertyResultRow> {
public:
  explicit CallbackRowReceiver(Handle handle) : handle_(std::move(handle)) {}
  void Row(const PropertyResultRow& row) override { handle_(row); }

private:
  Handle handle_;
};

}  // namespace

ComponentsDeploymentMetricsCollector::ComponentsDeploymentMetricsCollector()
    : DeploymentMetricsCollector(UTF8Ref("components_by_os"), TransactionMode::CurrentLevel) {}

void ComponentsDeploymentMetricsCollector::AddComponentRow(ComputerComponentsMap& computers,
                                                           const PropertyResultRow& row) {
  if (row.isFailure) return;
  ComputerComponents& computer = computers[row.computerID];
  if (row.resultsText.View().find("Not Installed") != std::string_view::npos) return;
  switch (row.propertyID) {
    case 1: computer.client = true; break;
    case 2: computer.relay = true; break;
    case 3: computer.console = true; break;
    case 4: computer.server = true; break;
    default: break;
  }
}

void ComponentsDeploymentMetricsCollector::SetOperatingSystem(ComputerComponentsMap& computers,
                                                              const PropertyResultRow& row) {
  const AutoUString<UTF8> flat = FlattenLines(row.resultsText.Ref());
  const UTF8Ref trimmed = TrimWhitespace(flat.Ref());
  computers[row.computerID].operatingSystem = AutoUString<UTF8>(trimmed.Empty() ? UTF8Ref("Unknown") : trimmed);
}

void ComponentsDeploymentMetricsCollector::ReportComponents(const ComputerComponentsMap& computers,
                                                            DeploymentMetricsResults& results) const {
  std::map<std::string, ComponentCounts> groups;
  std::uint32_t consoles = 0;
  for (const auto& [id, computer] : computers) {
    ComponentCounts& counts = groups[computer.operatingSystem.ToStdString()];
    if (computer.client) ++counts.clients;
    if (computer.relay) ++counts.relays;
    if (computer.server) ++counts.server;
    if (computer.console) {
      ++counts.consoles;
      ++consoles;
    }
  }

  UStringBuilder<UTF8> text;
  JSONWriter writer(text);
  writer.StartDocument().StartArray();
  for (const auto& [os, counts] : groups) {
    writer.StartObject();
    writer.Key("os").WriteString(UTF8Ref(os));
    writer.Key("components").StartObject();
    writer.Key("server").WriteUnsigned(counts.server);
    writer.Key("relays").WriteUnsigned(counts.relays);
    writer.Key("clients").WriteUnsigned(counts.clients);
    writer.Key("consoles").WriteUnsigned(counts.consoles);
    writer.EndObject();
    writer.EndObject();
  }
  writer.EndArray().EndDocument();
  results.jsonValues[Name().ToStdString()] = text.Text().ToStdString();
  results.texts["number_of_consoles"] = std::to_string(consoles);
}

void ComponentsDeploymentMetricsCollector::Collect(DatabaseConnection& connection,
                                                   DeploymentMetricsResults& results) {
  if (!IsComponentVersionsAnalysisActive(connection)) return;
  ComputerComponentsMap computers;
  CallbackRowReceiver components([&computers](const PropertyResultRow& row) { AddComponentRow(computers, row); });
  FetchPropertyResultsOfAnalysis(connection, components, ComponentVersionsSiteID,
                                 static_cast<std::int32_t>(ComponentVersionsAnalysisID));
  ReportByOS(connection, computers, results);
}

bool ComponentsDeploymentMetricsCollector::IsComponentVersionsAnalysisActive(DatabaseConnection& connection) {
  const AutoUString<UTF8> siteName = GetSiteNameMapName(connection, ComponentVersionsSiteID);
  if (!FetchExternalObjectDefinitions(connection, siteName.Ref(), ComponentVersionsAnalysisID, false)) return false;

  SiteMap sites;
  FetchSiteMap(connection, sites, true);
  std::vector<SiteIndexRow> rows;
  for (const auto& [identity, site] : sites) rows.push_back(ToSiteIndexRow(site));
  SiteIndex index;
  index.Build(rows);

  ActionSiteObjectMap questionSets;
  ActionSiteQuestionSetFilter filter(questionSets);
  FetchAllActionSiteObjects(connection, filter);
  AnalysisActivationObjects activations;
  for (const auto& [key, object] : questionSets)
    activations.emplace(std::make_pair(static_cast<std::uint32_t>(key.first), key.second), object);

  AnalysisStore store(index, true, nullptr);
  store.UpdateAnalysisActivationMap(activations);
  return !store
              .GetActiveActivationIDs(
                  ORVRemedoID{static_cast<std::uint32_t>(ComponentVersionsSiteID), ComponentVersionsAnalysisID})
              .empty();
}

void ComponentsDeploymentMetricsCollector::ReportByOS(DatabaseConnection& connection, ComputerComponentsMap& computers,
                                                      DeploymentMetricsResults& results) {
  if (reservedProperties_.empty()) GetReservedPropertyMap(connection, reservedProperties_);
  const ReservedPropertyEntry os = GetReservedPropertyID(OperatingSystemReservedNumber, reservedProperties_);
  CallbackRowReceiver systems([&computers](const PropertyResultRow& row) { SetOperatingSystem(computers, row); });
  FetchPropertyResults(connection, 0, systems, PropertyResultSelector(PropertyKey{os.siteID, os.id, 1}));
  ReportComponents(computers, results);
}
