#include "Shared/Sites/FetchSites.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/Interface/ServerDataContext.h"
#include "Shared/Database/Interface/ServerDataWriter.h"
#include "Shared/Database/ODBCColumns.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/SQLTimestamp.h"
#include "Shared/Database/StatementText.h"
#include "Shared/Portable/Charsets/CodePageConversion.h"
#include "Shared/Portable/Net/CGIParameterMgr.h"
#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Store/SearchDefinitionXML.h"

namespace {

class SiteColumns {
public:
  explicit SiteColumns(ODBCStatement& statement) {
    const SQLHSTMT handle = statement.GetHandle();
    statement.CheckResult(SQLBindCol(handle, 1, SQL_C_SLONG, &siteID_, 0, &indicators_[0]));
    statement.CheckResult(SQLBindCol(handle, 2, SQL_C_SLONG, &oldSiteID_, 0, &indicators_[1]));
    name_.Bind(statement, 3);
    displayName_.Bind(statement, 4);
    url_.Bind(statement, 5);
    statement.CheckResult(SQLBindCol(handle, 6, SQL_C_SLONG, &completeVersion_, 0, &indicators_[2]));
    statement.CheckResult(SQLBindCol(handle, 7, SQL_C_SLONG, &latestVersion_, 0, &indicators_[3]));
    statement.CheckResult(SQLBindCol(handle, 8, SQL_C_UTINYINT, &subscribed_, 0, &indicators_[4]));
    statement.CheckResult(SQLBindCol(handle, 9, SQL_C_UTINYINT, &subscriptionMode_, 0, &indicators_[5]));
    statement.CheckResult(SQLBindCol(handle, 10, SQL_C_UTINYINT, &globallyReadable_, 0, &indicators_[6]));
    creator_.Bind(statement, 11);
    statement.CheckResult(
        SQLBindCol(handle, 12, SQL_C_TYPE_TIMESTAMP, &created_, sizeof created_, &indicators_[7]));
    statement.CheckResult(
        SQLBindCol(handle, 13, SQL_C_TYPE_TIMESTAMP, &modified_, sizeof modified_, &indicators_[8]));
    domainID_.Bind(statement, 14);
  }
  SiteColumns(const SiteColumns&) = delete;
  SiteColumns& operator=(const SiteColumns&) = delete;

  // The fetched row; reads the unbound columns 17 to 21 from the statement.
  ORVSite MakeSite(ODBCStatement& statement) const {
    ORVSite site;
    site.kind = siteID_ > 0 ? 0 : siteID_ < 0 ? 1 : 3;
    site.siteID = siteID_;
    site.oldSiteID = oldSiteID_;
    site.name = name_.GetText();
    if (site.kind == 3) {
      site.displayName = site.name;
      site.url = CustomSiteURL(url_.GetText().Ref(), CustomSiteName(site.name.Ref()));
    } else {
      site.displayName = displayName_.GetText();
      site.url = url_.GetText();
    }
    site.completeVersion = completeVersion_;
    site.latestVersion = latestVersion_;
    site.subscribed = subscribed_ != 0;
    site.subscriptionMode = subscriptionMode_;
    site.globallyReadable = globallyReadable_ != 0;
    site.creator = creator_.GetText();
    site.created = DateTimeFromSQLTimestamp(created_);
    site.modified = DateTimeFromSQLTimestamp(modified_);
    site.domainID = ParseDomainID(domainID_.GetText().Ref());
    site.description = statement.GetStringColumn(17);
    site.masthead = statement.GetStringColumn(18);
    site.subscribeSMIME = ConvertUTF8ToLocal8Bit(statement.GetStringColumn(19).Ref());
    site.unsubscribeSMIME = ConvertUTF8ToLocal8Bit(statement.GetStringColumn(20).Ref());
    const AutoUString<Binary8Bit> group = statement.GetBinaryColumn(21);
    if (!group.Empty()) {
      site.subscriptionGroup = AutoUString<UTF8>(UTF8Ref(reinterpret_cast<const char*>(group.Begin()),
                                                         reinterpret_cast<const char*>(group.End())));
      site.subscriptionSearch = ParseSearchDefinitionXML(site.subscriptionGroup.Ref());
    }
    return site;
  }

private:
  SQLINTEGER siteID_ = 0;
  SQLINTEGER oldSiteID_ = 0;
  SQLTextColumn<128> name_;
  SQLTextColumn<128> displayName_;
  SQLTextColumn<256> url_;
  SQLINTEGER completeVersion_ = 0;
  SQLINTEGER latestVersion_ = 0;
  std::uint8_t subscribed_ = 0;
  std::uint8_t subscriptionMode_ = 0;
  std::uint8_t globallyReadable_ = 0;
  SQLTextColumn<255> creator_;
  SQL_TIMESTAMP_STRUCT created_ = {};
  SQL_TIMESTAMP_STRUCT modified_ = {};
  SQLTextColumn<4> domainID_;
  SQLLEN indicators_[9] = {};
};

}  // namespace

void FetchSites(DatabaseConnection& connection, RowReceiver<ORVSite>& receiver, bool includeUnsubscribed) {
  ODBCStatement statement(connection.GetODBCConnection());
  std::uint8_t include = includeUnsubscribed ? 1 : 0;
  statement.CheckResult(SQLBindParameter(statement.GetHandle(), 1, SQL_PARAM_INPUT, SQL_C_UTINYINT, SQL_TINYINT, 0,
                                         0, &include, 0, nullptr));
  SiteColumns columns(statement);
  statement.ExecuteDirect(UTF8Ref(StatementText<FetchSitesCall>(connection.GetDatabaseKind())));
  receiver.BeginRows();
  while (statement.Fetch()) receiver.Row(columns.MakeSite(statement));
  receiver.EndRows();
}

void MakeSiteMap::Row(const ORVSite& site) {
  const SiteIdentity key = site.kind == 3 ? SiteIdentity(CustomSiteName(site.name.Ref()))
                                          : SiteIdentity(static_cast<DatabaseSiteID>(site.siteID));
  map_->insert_or_assign(key, site);
}

void FetchSiteMap(DatabaseConnection& connection, SiteMap& map, bool includeUnsubscribed) {
  MakeSiteMap receiver(map);
  FetchSites(connection, receiver, includeUnsubscribed);
}

void ServeSites(const ServerDataContext& context) {
  const CGIParameterMgr parameters{URLInfo(context.RequestURL())};
  const bool includeUnsubscribed = parameters.GetBoolOr(UTF8Ref("includeUnsubscribed"), false);
  ServerDataWriter<ORVSite> writer(context);
  FetchSites(context.Connection(), writer, includeUnsubscribed);
}
