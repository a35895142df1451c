// Reserved properties: built-in retrieved properties of the action site (the
// computer name and the like) that other code asks for by a fixed number.
// Their objects carry the field "IsReserved" (number 0) with the value "Yes".
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"

#include <cstdint>
#include <exception>
#include <map>
#include <string>
#include <string_view>

class DatabaseConnection;

struct ReservedPropertyEntry {
  std::int32_t siteID = 0;
  std::int32_t id = 0;
  std::int32_t found = 0;  // 1 once read from the database
};

// Property name to its entry.
using ReservedPropertyMap = std::map<std::string, ReservedPropertyEntry>;

namespace ORVRetrievedProperties {

struct ReservedProperty {
  std::string_view name;
  std::string_view relevance;
};

// The reserved numbers this system knows; 0 is "Computer Name".
const std::map<std::uint32_t, ReservedProperty>& ReservedMap();

// Number 17: the sites a client is subscribed to.
inline constexpr std::uint32_t SubscribedSitesNumber = 17;

}  // namespace ORVRetrievedProperties

// The number of the first reserved property, in number order, whose name
// equals the text byte for byte; 0 when none does ("Computer Name" is 0 too).
std::uint32_t LookupReservedPropertyID(std::string_view name);

// The database holds no property for a reserved number.
class NoSuchReservedPropertyID : public std::exception {};

struct ReservedPropertiesSelect {
  static constexpr std::string_view Common =
      "select P.Name, S.SiteID, P.ID, P.Fields from LOCAL_OBJECT_DEFS P, VERSIONS V, SITENAMEMAP S where P.ID = V.ID "
      "and S.Sitename = V.Sitename and P.Version = V.LatestVersion and P.ContentType = 5 and S.Sitename = "
      "'ActionSite' and P.ParentID = 0 ";
  // Relda filters the fields itself.
  static constexpr std::string_view SQLServerFilter = "and dbo.fn_ExtractField( 'IsReserved', 0, P.Fields ) = 'Yes' ";
  static constexpr std::string_view PostgreSQLFilter = "and fn_ExtractField( 'IsReserved', 0, P.Fields ) = 'Yes' ";
};

// Fills the map from the action site's reserved property objects, under the
// site's shared lock in a transaction. Two objects of one name leave the one
// read last. A failure may leave the map partly filled.
void GetReservedPropertyMap(DatabaseConnection& connection, ReservedPropertyMap& map);

// A number unknown to ReservedMap is a requirement failure; a property the
// map lacks raises NoSuchReservedPropertyID.
ReservedPropertyEntry GetReservedPropertyID(std::uint32_t reservedNumber, const ReservedPropertyMap& map);

// Reserved number 0, loaded on the first call that succeeds and kept for the
// life of the process; safe to call from any thread.
ReservedPropertyEntry GetComputerNamePropertyID(DatabaseConnection& connection);
