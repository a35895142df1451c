// The sites whose signed files must be written again after a change: the
// master action site, an operator's site, a custom site or a computer's
// mailbox site. Only the field of the site's type is meaningful; the accessors
// of the other types raise RequirementFailure.
#pragma once

#include "Shared/CustomSites/CustomSiteName.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/UStringRef.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"

#include <cstdint>
#include <map>
#include <set>

class DatabaseConnection;
class Masthead;

class PropagationSite {
public:
  enum SiteType : std::int32_t { Master = 0, Operator = 1, Custom = 2, Mailbox = 3 };

  // The master action site.
  PropagationSite() : customSite_(UTF8Ref("")) {}

  static PropagationSite MasterActionSite() { return PropagationSite(); }
  static PropagationSite OperatorSite(UTF8Ref operatorName);
  static PropagationSite CustomSite(const CustomSiteName& site);
  static PropagationSite MailboxSite(std::uint32_t computerID);

  SiteType Type() const noexcept { return siteType_; }
  bool IsMasterActionSite() const noexcept { return siteType_ == Master; }
  bool IsOperator() const noexcept { return siteType_ == Operator; }
  bool IsCustom() const noexcept { return siteType_ == Custom; }
  bool IsMailbox() const noexcept { return siteType_ == Mailbox; }

  UTF8Ref GetOperatorName() const;
  const CustomSiteName& GetCustomSiteName() const;
  std::uint32_t GetComputerID() const;

  // "actionsite", "opsite" and the operator's number in the masthead's
  // operator list (BadOperatorIndex for an operator the masthead does not
  // list), the custom site's store name, or "mailboxsite" and the computer ID.
  static AutoUString<UTF8> StoreName(const PropagationSite& site, const Masthead& masthead);
  // The masthead's gather URL with the site's store name as its last path
  // component.
  static AutoUString<UTF8> SiteURL(const PropagationSite& site, const Masthead& masthead);

  // By type first; operator and custom site names without ASCII case, the
  // store names taking no part; mailbox sites by computer ID.
  friend bool operator<(const PropagationSite& a, const PropagationSite& b);
  friend bool operator==(const PropagationSite& a, const PropagationSite& b) { return !(a < b) && !(b < a); }

private:
  SiteType siteType_ = Master;
  CustomSiteName customSite_;
  AutoUString<UTF8> operatorName_;
  std::uint32_t computerID_ = 0;
};

// The sites one change affects, each at most once, in site order, with the
// certificates a custom site's files are signed for.
class PropagationSiteSet {
public:
  // Adding a site already present changes nothing.
  void Add(const PropagationSite& site) { sites_.insert(site); }
  void AddMasterActionSite() { Add(PropagationSite::MasterActionSite()); }
  // Adds the custom site and keeps a copy of the stack for it, replacing the
  // stack of an earlier call for the same name.
  void AddCustomSite(const CustomSiteName& site, const X509Stack* certificates);
  // The same with an empty stack.
  void AddCustomSite(const CustomSiteName& site);

  const std::set<PropagationSite>& Sites() const noexcept { return sites_; }
  const std::map<CustomSiteName, SharedX509Stack>& CustomSiteCertificates() const noexcept {
    return customSiteCertificates_;
  }

private:
  std::set<PropagationSite> sites_;
  std::map<CustomSiteName, SharedX509Stack> customSiteCertificates_;
};

// Queues one PENDING_PROPAGATIONS row per site of the set, in set order, for
// the propagator to regenerate. Commits nothing: the rows belong to the
// caller's transaction, and a failing row leaves the earlier ones in it.
void InsertPendingPropagations(DatabaseConnection& connection, const PropagationSiteSet& sites);
