#include "Shared/Sites/SiteNameMap.h"

#include "Shared/CustomSites/BaseURL.h"
#include "Shared/CustomSites/CustomSiteName.h"
#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/DatabaseSecurityData.h"
#include "Shared/Database/ODBCColumns.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCParameters.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/Masthead/Masthead.h"
#include "Shared/Portable/Net/RelayProtocol.h"
#include "Shared/Portable/Net/URLPathFunctions.h"
#include "Shared/Store/SiteStoreNames.h"

#include <string_view>

namespace {

struct IntegerColumn {
  SQLBIGINT value = 0;
  SQLLEN indicator = 0;
  void Bind(ODBCStatement& statement, SQLUSMALLINT column) {
    statement.CheckResult(SQLBindCol(statement.GetHandle(), column, SQL_C_SBIGINT, &value, 0, &indicator));
  }
};

// The SiteID of the first row of a statement whose parameter 1 is a text.
std::optional<std::int32_t> FirstSiteID(DatabaseConnection& connection, UTF8Ref sql, UTF8Ref text) {
  ODBCStatement statement(connection.GetODBCConnection());
  SQLBindCharParameter<255> parameter;
  parameter.Bind(statement, 1, text, false);
  IntegerColumn id;
  id.Bind(statement, 1);
  statement.ExecuteDirect(sql);
  if (!statement.Fetch()) return std::nullopt;
  return static_cast<std::int32_t>(id.value);
}

std::uint64_t AsUnsigned32(std::int32_t siteID) noexcept { return static_cast<std::uint32_t>(siteID); }

}  // namespace

void LoadSiteNameMap(DatabaseConnection& connection, SiteNameMap& map) {
  map.clear();
  ODBCStatement statement(connection.GetODBCConnection());
  SQLTextColumn<255> url;
  SQLTextColumn<128> sitename;
  SQLTextColumn<128> undecorated;
  IntegerColumn id;
  url.Bind(statement, 1);
  sitename.Bind(statement, 2);
  undecorated.Bind(statement, 3);
  id.Bind(statement, 4);
  statement.ExecuteDirect(UTF8Ref(SiteNameMapSelect));
  while (statement.Fetch()) {
    SiteNameMapEntry entry{url.GetText(), sitename.GetText(), undecorated.GetText(),
                           static_cast<std::int32_t>(id.value)};
    std::string key = entry.siteURL.ToStdString();
    map.insert_or_assign(std::move(key), std::move(entry));
  }
}

std::int32_t GetActionSiteID(DatabaseConnection& connection) {
  ODBCStatement statement(connection.GetODBCConnection());
  IntegerColumn id;
  id.Bind(statement, 1);
  statement.ExecuteDirect(UTF8Ref(ActionSiteIDSelect));
  return statement.Fetch() ? static_cast<std::int32_t>(id.value) : 0;
}

std::int32_t GetSiteIDByUndecoratedName(DatabaseConnection& connection, UTF8Ref undecoratedName) {
  const auto id = FirstSiteID(connection, UTF8Ref(SiteIDOfUndecoratedNameSelect), undecoratedName);
  if (!id) throw NothingReturnedFromQuery();
  return *id;
}

AutoUString<UTF8> GetSiteNameByID(DatabaseConnection& connection, std::uint64_t siteID) {
  ODBCStatement statement(connection.GetODBCConnection());
  SQLBIGINT id = static_cast<SQLBIGINT>(siteID);
  statement.CheckResult(
      SQLBindParameter(statement.GetHandle(), 1, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &id, 0, nullptr));
  SQLTextColumn<1024> name;
  name.Bind(statement, 1);
  statement.ExecuteDirect(UTF8Ref(SiteNameOfIDSelect));
  return statement.Fetch() ? name.GetText() : AutoUString<UTF8>();
}

std::optional<std::uint64_t> FindSiteNameMapIDByURL(DatabaseConnection& connection, UTF8Ref url) {
  const auto id = FirstSiteID(connection, UTF8Ref(SiteNameMapIDOfURLSelect), url);
  if (!id) return std::nullopt;
  return AsUnsigned32(*id);
}

std::optional<std::uint64_t> FindCustomSiteIDByURL(DatabaseConnection& connection, const Masthead& masthead,
                                                   UTF8Ref url) {
  const BaseURL base(GetSiteGatherURL(masthead).Text());
  ODBCStatement statement(connection.GetODBCConnection());
  IntegerColumn id;
  SQLTextColumn<128> sitename;
  id.Bind(statement, 1);
  sitename.Bind(statement, 2);
  statement.ExecuteDirect(UTF8Ref(CustomSitesSelect));
  while (statement.Fetch()) {
    const CustomSiteName site(sitename.GetText().Ref());
    if (BaseURL::MakeURL(base, site.StoreName()).Ref().View() == url.View())
      return static_cast<std::uint64_t>(id.value);
  }
  return std::nullopt;
}

std::optional<std::uint64_t> FindOperatorSiteIDByURL(DatabaseConnection& connection, const Masthead& masthead,
                                                     UTF8Ref url) {
  const BaseURL base(GetSiteGatherURL(masthead).Text());
  ODBCStatement statement(connection.GetODBCConnection());
  IntegerColumn userID;
  SQLTextColumn<32> mastheadName;
  userID.Bind(statement, 1);
  mastheadName.Bind(statement, 2);
  statement.ExecuteDirect(UTF8Ref(OperatorMastheadNamesSelect));
  while (statement.Fetch()) {
    const AutoUString<UTF8> name = mastheadName.GetText();
    if (!masthead.HasOperator(name.Ref())) continue;
    // An operator's site is named by its number in the masthead's list.
    const auto number = static_cast<std::uint32_t>(masthead.FindOperator(name.Ref()).sequence);
    if (BaseURL::MakeURL(base, OperatorSiteStoreName(number).Ref()).Ref().View() == url.View())
      return OperatorSiteID(static_cast<std::uint32_t>(userID.value));
  }
  return std::nullopt;
}

std::optional<std::uint64_t> FindSiteIDByURL(DatabaseConnection& connection, UTF8Ref url) {
  if (auto id = FindSiteNameMapIDByURL(connection, url)) return id;
  const Masthead masthead = GetDatabaseMasthead(connection);
  if (auto id = FindCustomSiteIDByURL(connection, masthead, url)) return id;
  return FindOperatorSiteIDByURL(connection, masthead, url);
}

bool HasFileOnlyCustomSiteAuthorization(DatabaseConnection& connection, UTF8Ref url) {
  const AutoUString<UTF8> component = LastPathComponent(url);
  const std::string_view last = component.Ref().View();
  if (last.size() <= 10) return false;
  const std::size_t at = last.find(CustomSitePrefix);
  if (at == std::string_view::npos) return false;
  const std::string_view name = last.substr(at + CustomSitePrefix.size());
  ODBCStatement statement(connection.GetODBCConnection());
  SQLBindCharParameter<128> parameter;
  parameter.Bind(statement, 1, UTF8Ref(name), false);
  statement.ExecuteDirect(UTF8Ref(FileOnlyCustomSiteAuthorizationSelect));
  return statement.Fetch();
}

bool IsSubscribedSiteURL(DatabaseConnection& connection, UTF8Ref url) {
  ODBCStatement statement(connection.GetODBCConnection());
  SQLBindCharParameter<255> parameter;
  parameter.Bind(statement, 1, url, false);
  SQLTextColumn<255> found;
  found.Bind(statement, 1);
  statement.ExecuteDirect(UTF8Ref(SubscribedSiteURLSelect));
  return statement.Fetch() && found.GetText().Ref().View() == url.View();
}

URLInfo GetSiteGatherURL(const Masthead& masthead) { return URLInfo(masthead.Headers().gatherURL.Text()); }
