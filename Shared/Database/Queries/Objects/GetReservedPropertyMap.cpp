#include "Shared/Database/Queries/Objects/GetReservedPropertyMap.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCColumns.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/ODBCTransaction.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Store/DatabaseObject.h"

#include <mutex>
#include <optional>
#include <vector>

namespace ORVRetrievedProperties {

const std::map<std::uint32_t, ReservedProperty>& ReservedMap() {
  static const std::map<std::uint32_t, ReservedProperty> reserved = {
      {0, {"Computer Name", "computer name"}},
      {1, {"OS", "operating system"}},
      {7,
       {"Relay",
        R"(if ((it does not contain "127.0.0.1" and it does not contain "::1") of name of registration server) then )"
        R"((name of registration server) else if (exists setting "_ORVRelay_PostResults_ParentRelayURL" of client and )"
        R"(exists value of setting "_ORVRelay_PostResults_ParentRelayURL" of client as string) then (preceding text of )"
        R"(first "/" of (following text of first "//" of (value of setting "_ORVRelay_PostResults_ParentRelayURL" of )"
        R"(client))) else "ORV Root Server")"}},
      {10,
       {"Relay Name of Client",
        R"(if exists value of settings "_ORVClient_Relay_NameOverride" of client then value of setting )"
        R"("_ORVClient_Relay_NameOverride" of client else if (exists true whose ( if true then exists dns name else )"
        R"(false ) ) then dns name else "")"}},
      {15,
       {"IP Address",
        R"(if ( exists true whose (if true then ( exists ip interfaces of network) else false) ) then addresses whose )"
        R"((it as string != "0.0.0.0") of ip interfaces whose (not loopback of it) of network as string else nothing)"}},
      {16,
       {"IPv6 Address",
        R"(if (exists property "ipv6 interfaces" and exists network) then addresses of ipv6 interfaces of adapters )"
        R"(whose (up of it and not loopback of it) of network as string else "")"}},
      {SubscribedSitesNumber, {"Subscribed Sites", "urls of sites whose (name of it does not start with \"opsite\")"}},
  };
  return reserved;
}

}  // namespace ORVRetrievedProperties

std::uint32_t LookupReservedPropertyID(std::string_view name) {
  for (const auto& [number, property] : ORVRetrievedProperties::ReservedMap())
    if (property.name == name) return number;
  return 0;
}

namespace {

// The action site's shared lock: readers of its reserved objects share it,
// and writers of the site's objects take it alone.
constexpr std::string_view PostgreSQLActionSiteSharedLock =
    "SELECT pg_advisory_xact_lock_shared(hashtext('site lock ActionSite'))";

bool IsReservedField(const std::vector<ContentField>& fields) {
  for (const ContentField& field : fields) {
    if (field.Number == 0 && field.Name.Ref().View() == "IsReserved") return field.Contents.Ref().View() == "Yes";
  }
  return false;
}

}  // namespace

void GetReservedPropertyMap(DatabaseConnection& connection, ReservedPropertyMap& map) {
  map.clear();
  ODBCTransaction transaction(connection.GetODBCConnection());
  const DatabaseKind kind = connection.GetDatabaseKind();
  if (kind == DatabaseKind::PostgreSQL) {
    ODBCStatement(connection.GetODBCConnection()).ExecuteDirect(UTF8Ref(PostgreSQLActionSiteSharedLock));
  }

  ODBCStatement statement(connection.GetODBCConnection());
  SQLTextColumn<128> name;
  SQLINTEGER siteID = 0;
  SQLINTEGER id = 0;
  SQLLEN indicators[2] = {};
  name.Bind(statement, 1);
  statement.CheckResult(SQLBindCol(statement.GetHandle(), 2, SQL_C_SLONG, &siteID, 0, &indicators[0]));
  statement.CheckResult(SQLBindCol(statement.GetHandle(), 3, SQL_C_SLONG, &id, 0, &indicators[1]));

  std::string sql(ReservedPropertiesSelect::Common);
  switch (kind) {
    case DatabaseKind::SQLServer: sql += ReservedPropertiesSelect::SQLServerFilter; break;
    case DatabaseKind::Relda: break;
    case DatabaseKind::PostgreSQL: sql += ReservedPropertiesSelect::PostgreSQLFilter; break;
  }
  statement.ExecuteDirect(UTF8Ref(sql));
  while (statement.Fetch()) {
    if (kind == DatabaseKind::Relda) {
      std::vector<ContentField> fields;
      const AutoUString<Binary8Bit> document = statement.GetBinaryColumn(4);
      DatabaseObject::ParseFieldsXML(UTF8Ref::FromData(document.Ref().AsData()), fields);
      if (!IsReservedField(fields)) continue;
    }
    map[name.GetText().ToStdString()] = ReservedPropertyEntry{siteID, id, 1};
  }
  statement.CloseCursor();
  transaction.Commit();
}

ReservedPropertyEntry GetReservedPropertyID(std::uint32_t reservedNumber, const ReservedPropertyMap& map) {
  const auto reservedPropertiesIt = ORVRetrievedProperties::ReservedMap().find(reservedNumber);
  ORV_REQUIRE(reservedPropertiesIt != ORVRetrievedProperties::ReservedMap().end());
  const auto found = map.find(std::string(reservedPropertiesIt->second.name));
  if (found == map.end()) throw NoSuchReservedPropertyID();
  return found->second;
}

ReservedPropertyEntry GetComputerNamePropertyID(DatabaseConnection& connection) {
  static std::mutex mutex;
  static std::optional<ReservedPropertyEntry> kept;
  const std::lock_guard lock(mutex);
  if (!kept) {
    ReservedPropertyMap map;
    GetReservedPropertyMap(connection, map);
    kept = GetReservedPropertyID(0, map);
  }
  return *kept;
}
