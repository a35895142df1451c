// "components_by_os" and "number_of_consoles": how many computers of each
// operating system run the server, a relay, the client and the console, as
// the component-versions analysis (ID 204 of site 1) reports them. Both
// values are left out while that analysis is missing or not activated.
#pragma once

#include "RootServer/DeploymentMetricsCollector.h"
#include "Shared/Database/PropertyResultRow.h"
#include "Shared/Database/Queries/Objects/GetReservedPropertyMap.h"

#include <cstdint>
#include <map>

struct ComputerComponents {
  AutoUString<UTF8> operatingSystem;
  bool server = false;
  bool relay = false;
  bool client = false;
  bool console = false;
};

using ComputerComponentsMap = std::map<ComputerID, ComputerComponents>;

struct ComponentCounts {
  std::uint32_t server = 0;
  std::uint32_t relays = 0;
  std::uint32_t clients = 0;
  std::uint32_t consoles = 0;
};

class ComponentsDeploymentMetricsCollector : public DeploymentMetricsCollector {
public:
  static constexpr std::int32_t ComponentVersionsSiteID = 1;
  static constexpr std::uint32_t ComponentVersionsAnalysisID = 204;

  ComponentsDeploymentMetricsCollector();

  // A row of the analysis: failed rows and results containing "Not Installed"
  // set nothing (the latter still enter the computer); property 1 is the
  // client, 2 a relay, 3 the console, 4 the server.
  static void AddComponentRow(ComputerComponentsMap& computers, const PropertyResultRow& row);
  // A row of the "OS" property, failed or not: lines joined by blanks and
  // trimmed, "Unknown" when nothing is left.
  static void SetOperatingSystem(ComputerComponentsMap& computers, const PropertyResultRow& row);
  // The two values from the computers, grouped by operating system in byte order.
  void ReportComponents(const ComputerComponentsMap& computers, DeploymentMetricsResults& results) const;

protected:
  void Collect(DatabaseConnection& connection, DeploymentMetricsResults& results) override;

private:
  bool IsComponentVersionsAnalysisActive(DatabaseConnection& connection);
  void ReportByOS(DatabaseConnection& connection, ComputerComponentsMap& computers, DeploymentMetricsResults& results);

  ReservedPropertyMap reservedProperties_;
};
