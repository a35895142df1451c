// Which property results a request asks for: whole properties ("rpid",
// "(site,analysis,property)") or whole computers ("cid", a decimal ID), and
// the session tables through which a query hands that list to the database.
#pragma once

#include "Shared/Database/PropertyResultRow.h"

#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

class CGIParameterMgr;
class DatabaseConnection;

struct PropertyKey {
  std::int32_t siteID = 0;
  std::int32_t analysisID = 0;
  std::int32_t propertyID = 0;
  friend auto operator<=>(const PropertyKey&, const PropertyKey&) = default;
};

using PropertyResultSelector = std::variant<PropertyKey, ComputerID>;

// Every "rpid" value, then every "cid" value. A malformed one raises
// HTTPRequestError 400 "invalid rpid parameter" or "invalid cid parameter".
std::vector<PropertyResultSelector> ParsePropertyResultSelectors(const CGIParameterMgr& parameters);

struct PropertyResultsPropertiesCreate {
  static constexpr std::string_view SQLServer =
      "create table #PROPERTY_RESULTS_PROPERTIES ( SiteID int not null, AnalysisID int not null, PropertyID int not "
      "null )";
  static constexpr std::string_view Relda =
      "declare global temporary table SESSION.PROPERTY_RESULTS_PROPERTIES ( SiteID integer not null, AnalysisID "
      "integer not null, PropertyID integer not null ) with replace on commit preserve rows not logged";
  static constexpr std::string_view PostgreSQL =
      "CREATE TEMPORARY TABLE PROPERTY_RESULTS_PROPERTIES (SiteID integer NOT NULL, AnalysisID integer NOT NULL, "
      "PropertyID integer NOT NULL)";
};
struct PropertyResultsComputersCreate {
  static constexpr std::string_view SQLServer = "create table #PROPERTY_RESULTS_COMPUTERS ( ComputerID int not null )";
  static constexpr std::string_view Relda =
      "declare global temporary table SESSION.PROPERTY_RESULTS_COMPUTERS ( ComputerID integer not null ) with "
      "replace on commit preserve rows not logged";
  static constexpr std::string_view PostgreSQL =
      "CREATE TEMPORARY TABLE PROPERTY_RESULTS_COMPUTERS (ComputerID integer NOT NULL)";
};
struct PropertyResultsPropertyAdd {
  static constexpr std::string_view SQLServer = "{call addSessionPropertyResultsProperty( ?, ?, ? )}";
  static constexpr std::string_view Relda = SQLServer;
  static constexpr std::string_view PostgreSQL = "SELECT addSessionPropertyResultsProperty(?, ?, ?)";
};
struct PropertyResultsComputerAdd {
  static constexpr std::string_view SQLServer = "{call addSessionPropertyResultsComputer( ? )}";
  static constexpr std::string_view Relda = SQLServer;
  static constexpr std::string_view PostgreSQL = "SELECT addSessionPropertyResultsComputer(?)";
};
struct PropertyResultsTablesDrop {
  static constexpr std::string_view SQLServer =
      "drop table #PROPERTY_RESULTS_PROPERTIES; drop table #PROPERTY_RESULTS_COMPUTERS";
  static constexpr std::string_view Relda =
      "drop table SESSION.PROPERTY_RESULTS_PROPERTIES; drop table SESSION.PROPERTY_RESULTS_COMPUTERS";
  static constexpr std::string_view PostgreSQL =
      "DROP TABLE IF EXISTS PROPERTY_RESULTS_PROPERTIES; DROP TABLE IF EXISTS PROPERTY_RESULTS_COMPUTERS";
};

// The two selector tables, made and filled from the selectors, dropped when
// the object goes (a failed drop is swallowed).
class PropertyResultSelectorTables {
public:
  PropertyResultSelectorTables(DatabaseConnection& connection, const std::vector<PropertyResultSelector>& selectors);
  PropertyResultSelectorTables(const PropertyResultSelectorTables&) = delete;
  PropertyResultSelectorTables& operator=(const PropertyResultSelectorTables&) = delete;
  ~PropertyResultSelectorTables();

private:
  void Drop() noexcept;

  DatabaseConnection& connection_;
};
