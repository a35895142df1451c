#include "Shared/Sites/SiteSubscription.h"

#include "Shared/CustomSites/BaseURL.h"
#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCInputParameters.h"
#include "Shared/Database/ODBCParameters.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/ODBCTransaction.h"
#include "Shared/Database/SQLTimestamp.h"
#include "Shared/Database/StatementText.h"
#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Dates/TimeZone.h"
#include "Shared/Portable/Masthead/Masthead.h"
#include "Shared/Sites/SiteIdentity.h"

namespace {

// The policy option of masthead checks on subscription: every signer kind.
constexpr MastheadSignerKinds SubscriptionMastheadSignerKinds = 15;

struct Timestamps {
  explicit Timestamps(ExpectedModificationTime expectedTime)
      : expected(SQLTimestampFromDateTime(DateTime(expectedTime, TimeZone(0)))),
        zero(SQLTimestampFromDateTime(DateTime(0, TimeZone(0)))) {}
  SQL_TIMESTAMP_STRUCT expected;
  SQL_TIMESTAMP_STRUCT zero;
};

void BindTimestamp(ODBCStatement& statement, SQLUSMALLINT parameter, SQL_TIMESTAMP_STRUCT& value) {
  statement.CheckResult(SQLBindParameter(statement.GetHandle(), parameter, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP,
                                         SQL_TYPE_TIMESTAMP, 19, 0, &value, 0, nullptr));
}

void WriteSiteNameMapRow(DatabaseConnection& connection, std::int32_t siteID, UTF8Ref undecoratedName,
                         UTF8Ref siteURL, UTF8Ref masthead, std::uint8_t subscriptionMode, UTF8Ref subscribeAction,
                         UTF8Ref unsubscribeAction, ConstData subscriptionGroup, Timestamps& times) {
  const DatabaseKind kind = connection.GetDatabaseKind();
  ODBCStatement statement(connection.GetODBCConnection());
  // SQL Server returns the count of changed rows as the call's value.
  SQLINTEGER changed = 0;
  SQLLEN changedIndicator = 0;
  SQLUSMALLINT next = 1;
  if (kind == DatabaseKind::SQLServer)
    statement.CheckResult(SQLBindParameter(statement.GetHandle(), next++, SQL_PARAM_OUTPUT, SQL_C_SLONG, SQL_INTEGER,
                                           0, 0, &changed, 0, &changedIndicator));
  SQLINTEGER id = siteID;
  BindInputParameter(statement, next++, id);
  SQLBindCharParameter<256> url;
  url.Bind(statement, next++, siteURL, false);
  SQLBindCharParameter<128> name;
  name.Bind(statement, next++, undecoratedName, false);
  WideStringParameter mastheadText;
  mastheadText.Bind(statement, next++, masthead);
  SQLCHAR mode = subscriptionMode;
  BindInputParameter(statement, next++, mode);
  WideStringParameter subscribe;
  subscribe.Bind(statement, next++, subscribeAction);
  WideStringParameter unsubscribe;
  unsubscribe.Bind(statement, next++, unsubscribeAction);
  SQLLEN groupLength = static_cast<SQLLEN>(subscriptionGroup.Length());
  statement.CheckResult(SQLBindParameter(statement.GetHandle(), next++, SQL_PARAM_INPUT, SQL_C_BINARY,
                                         SQL_LONGVARBINARY, 0, 0, const_cast<std::uint8_t*>(subscriptionGroup.begin),
                                         groupLength, &groupLength));
  BindTimestamp(statement, next++, times.expected);
  BindTimestamp(statement, next++, times.zero);

  const std::string_view sql = StatementText<SiteSubscribeStatement>(kind);
  bool written = false;
  switch (kind) {
    case DatabaseKind::SQLServer:
      statement.ExecuteDirect(UTF8Ref(sql));
      written = changed != 0;
      break;
    case DatabaseKind::Relda:
      statement.ExecuteDirect(UTF8Ref(sql));
      written = statement.GetRowCount() > 0;
      break;
    case DatabaseKind::PostgreSQL:
      statement.ExecuteDirect(UTF8Ref(sql));
      written = statement.Fetch() && statement.GetStringColumn(1).Ref().View() != "0";
      break;
  }
  if (!written) throw NothingReturnedFromQuery();
}

void WriteSitesRow(DatabaseConnection& connection, std::int32_t siteID, UTF8Ref undecoratedName, UTF8Ref siteURL) {
  const bool actionSite = EqualsIgnoringCase(undecoratedName, UTF8Ref("ActionSite"));
  AutoUString<UTF8> tag;
  if (actionSite)
    tag = AutoUString<UTF8>(UTF8Ref("actionsite"));
  else
    tag = AutoUString<UTF8>(BaseURL(siteURL).GetPath());

  ODBCStatement statement(connection.GetODBCConnection());
  SQLBIGINT id = static_cast<std::uint32_t>(siteID);
  BindInputParameter(statement, 1, id);
  SQLCHAR type = actionSite ? 1 : 0;
  BindInputParameter(statement, 2, type);
  SQLBindCharParameter<1024> name;
  name.Bind(statement, 3, undecoratedName, false);
  SQLCHAR isDeleted = 0;
  BindInputParameter(statement, 4, isDeleted);
  SQLINTEGER opsiteUserID = 0;
  SQLLEN nullIndicator = SQL_NULL_DATA;
  BindInputParameter(statement, 5, opsiteUserID, &nullIndicator);
  SQLCHAR globallyReadable = actionSite ? 1 : 0;
  BindInputParameter(statement, 6, globallyReadable);
  WideStringParameter description;
  description.BindNull(statement, 7);
  SQLBindCharParameter<1024> url;
  url.Bind(statement, 8, siteURL, false);
  SQLBindCharParameter<1024> tagText;
  tagText.Bind(statement, 9, tag.Ref(), true);
  SQLINTEGER version = 0;
  BindInputParameter(statement, 10, version);
  WideStringParameter signedData;
  signedData.BindNull(statement, 11);
  statement.ExecuteDirect(UTF8Ref(StatementText<SubscribedSiteRowStatement>(connection.GetDatabaseKind())));
}

void SetSiteMessage(DatabaseConnection& connection, const SiteIdentity& site, UTF8Ref message, const char* customSQL,
                    const char* siteNameMapSQL) {
  ODBCStatement statement(connection.GetODBCConnection());
  WideStringParameter text;
  text.Bind(statement, 1, message);
  if (site.IsCustomSite()) {
    SQLBindCharParameter<128> name;
    name.Bind(statement, 2, site.GetCustomSiteName().Name(), false);
    statement.ExecuteDirect(UTF8Ref(std::string_view(customSQL)));
    return;
  }
  SQLINTEGER id = static_cast<SQLINTEGER>(site.GetDatabaseSiteID());
  BindInputParameter(statement, 2, id);
  statement.ExecuteDirect(UTF8Ref(std::string_view(siteNameMapSQL)));
}

}  // namespace

void SetSiteSubscribeMessage(DatabaseConnection& connection, const SiteIdentity& site, UTF8Ref message) {
  SetSiteMessage(connection, site, message, CustomSiteSubscribeMessageUpdate, SiteNameMapSubscribeMessageUpdate);
}

void SetSiteUnsubscribeMessage(DatabaseConnection& connection, const SiteIdentity& site, UTF8Ref message) {
  SetSiteMessage(connection, site, message, CustomSiteUnsubscribeMessageUpdate, SiteNameMapUnsubscribeMessageUpdate);
}

void VerifyMastheadSignature(UTF8Ref masthead) {
  Masthead record;
  Masthead::Parse(record, ConstData(masthead.View()), SubscriptionMastheadSignerKinds);
}

void SubscribeSite(DatabaseConnection& connection, std::int32_t siteID, UTF8Ref undecoratedName, UTF8Ref siteURL,
                   UTF8Ref masthead, std::uint8_t subscriptionMode, UTF8Ref subscribeAction, UTF8Ref unsubscribeAction,
                   ConstData subscriptionGroup, ExpectedModificationTime expected) {
  VerifyMastheadSignature(masthead);
  ODBCTransaction transaction(connection.GetODBCConnection());
  Timestamps times(expected);
  WriteSiteNameMapRow(connection, siteID, undecoratedName, siteURL, masthead, subscriptionMode, subscribeAction,
                      unsubscribeAction, subscriptionGroup, times);
  WriteSitesRow(connection, siteID, undecoratedName, siteURL);
  transaction.Commit();
}

void UnsubscribeSite(DatabaseConnection& connection, UTF8Ref siteURL, UTF8Ref unsubscribeAction, UTF8Ref masthead,
                     ExpectedModificationTime expected) {
  ODBCTransaction transaction(connection.GetODBCConnection());
  Timestamps times(expected);
  const DatabaseKind kind = connection.GetDatabaseKind();
  {
    ODBCStatement statement(connection.GetODBCConnection());
    SQLBindCharParameter<256> url;
    WideStringParameter unsubscribe;
    WideStringParameter mastheadText;
    if (kind == DatabaseKind::Relda) {
      unsubscribe.Bind(statement, 1, unsubscribeAction);
      mastheadText.Bind(statement, 2, masthead);
      url.Bind(statement, 3, siteURL, false);
      BindTimestamp(statement, 4, times.expected);
      BindTimestamp(statement, 5, times.expected);
      BindTimestamp(statement, 6, times.zero);
    } else {
      url.Bind(statement, 1, siteURL, false);
      unsubscribe.Bind(statement, 2, unsubscribeAction);
      mastheadText.Bind(statement, 3, masthead);
      BindTimestamp(statement, 4, times.expected);
      BindTimestamp(statement, 5, times.zero);
    }
    statement.ExecuteDirect(UTF8Ref(StatementText<SiteUnsubscribeStatement>(kind)));
    bool changed = false;
    if (kind == DatabaseKind::PostgreSQL) {
      statement.CloseCursor();
      statement.ResetParameters();
      SQLBindCharParameter<256> checkedURL;
      checkedURL.Bind(statement, 1, siteURL, false);
      statement.ExecuteDirect(UTF8Ref(PostgreSQLUnsubscribedRowSelect));
      changed = statement.Fetch() && statement.GetStringColumn(1).Ref().View() != "0";
    } else {
      changed = statement.GetRowCount() > 0;
    }
    if (!changed) throw NothingReturnedFromQuery();
  }
  ODBCStatement statement(connection.GetODBCConnection());
  SQLBindCharParameter<1024> url;
  url.Bind(statement, 1, siteURL, false);
  statement.ExecuteDirect(UTF8Ref(UnsubscribedSiteRowUpdate));
  transaction.Commit();
}
