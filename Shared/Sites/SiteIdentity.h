// The identity of any site the server deals with: a site of the site name map
// (negative for the action site, otherwise an external site), a custom site,
// an operator's site (named by the operator's name) or a computer's mailbox
// site. The alternatives' order is part of both the ordering and the binary
// form; order containers of identities with SiteIdentityLess.
#pragma once

#include "Shared/CustomSites/CustomSiteName.h"
#include "Shared/Database/PropertyResultRow.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <boost/variant.hpp>

#include <cstdint>

class DataReader;
class DataWriter;
class JSONWriter;

// A SITENAMEMAP SiteID; negative (read signed) for the action site.
enum class DatabaseSiteID : std::int32_t {};

// An operator site's identity: the operator's name.
struct UserID {
  AutoUString<UTF8> name;
};

class SiteIdentity {
public:
  using Value = boost::variant<DatabaseSiteID, CustomSiteName, UserID, ComputerID>;

  // External site 0, the value a reader assigns over.
  SiteIdentity() = default;
  SiteIdentity(DatabaseSiteID id) : value_(id) {}
  SiteIdentity(const CustomSiteName& name) : value_(name) {}
  SiteIdentity(const UserID& user) : value_(user) {}
  SiteIdentity(ComputerID computer) : value_(computer) {}

  // 0 DatabaseSiteID, 1 CustomSiteName, 2 UserID, 3 ComputerID.
  int Which() const noexcept { return value_.which(); }
  const Value& Get() const noexcept { return value_; }

  bool IsActionSite() const noexcept;
  bool IsExternalSite() const noexcept;
  bool IsCustomSite() const noexcept { return Which() == 1; }
  bool IsOperatorSite() const noexcept { return Which() == 2; }

  // boost::bad_get when the identity holds another alternative.
  const DatabaseSiteID& GetDatabaseSiteID() const { return boost::get<DatabaseSiteID>(value_); }
  const CustomSiteName& GetCustomSiteName() const { return boost::get<CustomSiteName>(value_); }
  const UserID& GetUserID() const { return boost::get<UserID>(value_); }
  const ComputerID& GetComputerID() const { return boost::get<ComputerID>(value_); }
  // Null for any other alternative.
  const UserID* FindUserID() const noexcept { return boost::get<UserID>(&value_); }
  const ComputerID* FindComputerID() const noexcept { return boost::get<ComputerID>(&value_); }

private:
  Value value_;
};

// Alternatives in index order; site and computer numbers unsigned (so the
// action site follows every external site); names and user names by
// CompareIgnoringCase, the store name taking no part.
struct SiteIdentityLess {
  bool operator()(const SiteIdentity& a, const SiteIdentity& b) const noexcept;
};

// For logs and error messages: "Action site id = 4294967295",
// "Custom site name = \"N\" with tag\"T" and the like.
AutoUString<UTF8> SiteIdentityText(const SiteIdentity& identity);

// One object of one member named after the alternative; a custom site's
// store name is not written.
void WriteSiteIdentityJSON(JSONWriter& writer, const SiteIdentity& identity);

// The row form: a 32-bit kind (1 to 4, the alternative index plus one), then
// the value: a 32-bit number, or sized texts (a custom site's name, then its
// store name). Little-endian.
void WriteSiteIdentity(DataWriter& writer, const SiteIdentity& identity);
// An unknown kind is consumed and leaves the identity unchanged. A custom
// site's store name is derived anew from its name, never taken from the data.
void ReadSiteIdentity(DataReader& reader, SiteIdentity& identity);

// A site lookup found nothing: "NoSuchSiteID: " and what was looked for.
class NoSuchSiteID : public ExceptionPL {
public:
  explicit NoSuchSiteID(UTF8Ref nameOrURL);
  explicit NoSuchSiteID(std::uint64_t siteID);
};
