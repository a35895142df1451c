#include "Shared/Sites/PropagationSite.h"

#include "Shared/CustomSites/BaseURL.h"
#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCParameters.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Masthead/Masthead.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Sites/SiteNameMap.h"
#include "Shared/Store/SiteStoreNames.h"

#include <sql.h>
#include <sqlext.h>

PropagationSite PropagationSite::OperatorSite(UTF8Ref operatorName) {
  PropagationSite site;
  site.siteType_ = Operator;
  site.operatorName_ = AutoUString<UTF8>(operatorName);
  return site;
}

PropagationSite PropagationSite::CustomSite(const CustomSiteName& name) {
  PropagationSite site;
  site.siteType_ = Custom;
  site.customSite_ = name;
  return site;
}

PropagationSite PropagationSite::MailboxSite(std::uint32_t computerID) {
  PropagationSite site;
  site.siteType_ = Mailbox;
  site.computerID_ = computerID;
  return site;
}

UTF8Ref PropagationSite::GetOperatorName() const {
  ORV_REQUIRE(siteType_ == Operator);
  return operatorName_.Ref();
}

const CustomSiteName& PropagationSite::GetCustomSiteName() const {
  ORV_REQUIRE(siteType_ == Custom);
  return customSite_;
}

std::uint32_t PropagationSite::GetComputerID() const {
  ORV_REQUIRE(siteType_ == Mailbox);
  return computerID_;
}

AutoUString<UTF8> PropagationSite::StoreName(const PropagationSite& site, const Masthead& masthead) {
  switch (site.siteType_) {
    case Custom:
      return AutoUString<UTF8>(site.customSite_.StoreName());
    case Operator:
      if (!masthead.HasOperator(site.operatorName_.Ref())) throw BadOperatorIndex();
      return OperatorSiteStoreName(
          static_cast<std::uint32_t>(masthead.FindOperator(site.operatorName_.Ref()).sequence));
    case Mailbox:
      return MailboxSiteStoreName(site.computerID_);
    case Master:
      break;
  }
  ORV_REQUIRE(site.IsMasterActionSite());
  return AutoUString<UTF8>(ActionSiteStoreName());
}

AutoUString<UTF8> PropagationSite::SiteURL(const PropagationSite& site, const Masthead& masthead) {
  return BaseURL::MakeURL(BaseURL(GetSiteGatherURL(masthead).Text()), StoreName(site, masthead).Ref());
}

bool operator<(const PropagationSite& a, const PropagationSite& b) {
  if (a.siteType_ != b.siteType_) return a.siteType_ < b.siteType_;
  switch (a.siteType_) {
    case PropagationSite::Master:
      return false;
    case PropagationSite::Operator:
      return CompareIgnoringCase(a.operatorName_.Ref(), b.operatorName_.Ref()) < 0;
    case PropagationSite::Custom:
      return a.customSite_ < b.customSite_;
    case PropagationSite::Mailbox:
      return a.computerID_ < b.computerID_;
  }
  ORV_REQUIRE(false);
  return false;
}

void PropagationSiteSet::AddCustomSite(const CustomSiteName& site, const X509Stack* certificates) {
  Add(PropagationSite::CustomSite(site));
  customSiteCertificates_.insert_or_assign(site, std::make_shared<AutoX509Stack>(certificates));
}

void PropagationSiteSet::AddCustomSite(const CustomSiteName& site) {
  Add(PropagationSite::CustomSite(site));
  customSiteCertificates_.insert_or_assign(site, std::make_shared<AutoX509Stack>());
}

namespace {

// The name column: what identifies the site within its type.
AutoUString<UTF8> PendingPropagationName(const PropagationSite& site) {
  switch (site.Type()) {
    case PropagationSite::Operator:
      return AutoUString<UTF8>(site.GetOperatorName());
    case PropagationSite::Custom:
      return AutoUString<UTF8>(site.GetCustomSiteName().Name());
    case PropagationSite::Mailbox:
      return AutoUString<UTF8>(FormatDecimalU32(site.GetComputerID(), 1).Ref());
    case PropagationSite::Master:
      break;
  }
  return AutoUString<UTF8>();
}

}  // namespace

void InsertPendingPropagations(DatabaseConnection& connection, const PropagationSiteSet& sites) {
  ODBCStatement statement(connection.GetODBCConnection());
  statement.Prepare(UTF8Ref("insert into PENDING_PROPAGATIONS ( SiteType, Name ) values ( ?, ? )"));
  SQLCHAR siteType = 0;
  SQLLEN siteTypeIndicator = 0;
  SQLBindCharParameter<128> name;
  statement.CheckResult(SQLBindParameter(statement.GetHandle(), 1, SQL_PARAM_INPUT, SQL_C_UTINYINT, SQL_TINYINT, 0, 0,
                                         &siteType, 0, &siteTypeIndicator));
  for (const PropagationSite& site : sites.Sites()) {
    siteType = static_cast<SQLCHAR>(site.Type());
    name.Bind(statement, 2, PendingPropagationName(site).Ref(), false);
    statement.Execute();
    statement.CloseCursor();
  }
}
