#include "Shared/Sites/SiteIdentity.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Binary/BinaryValueEncoding.h"
#include "Shared/Portable/JSON/JSONWriter.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"

#include <string>

namespace {

std::uint32_t Number(DatabaseSiteID id) noexcept { return static_cast<std::uint32_t>(static_cast<std::int32_t>(id)); }
std::uint32_t Number(ComputerID id) noexcept { return static_cast<std::uint32_t>(static_cast<std::int32_t>(id)); }

enum Kind : std::uint32_t { DatabaseSiteKind = 1, CustomSiteKind = 2, UserKind = 3, ComputerKind = 4 };

AutoUString<UTF8> Joined(std::string text) { return AutoUString<UTF8>(UTF8Ref(text)); }

std::string Decimal(std::uint32_t value) { return std::string(FormatDecimalU32(value, 1).View()); }

std::string NoSuchSiteIDMessage(std::string_view what) { return "NoSuchSiteID: " + std::string(what); }

}  // namespace

bool SiteIdentity::IsActionSite() const noexcept {
  const DatabaseSiteID* id = boost::get<DatabaseSiteID>(&value_);
  return id != nullptr && static_cast<std::int32_t>(*id) < 0;
}

bool SiteIdentity::IsExternalSite() const noexcept {
  const DatabaseSiteID* id = boost::get<DatabaseSiteID>(&value_);
  return id != nullptr && static_cast<std::int32_t>(*id) >= 0;
}

bool SiteIdentityLess::operator()(const SiteIdentity& a, const SiteIdentity& b) const noexcept {
  if (a.Which() != b.Which()) return a.Which() < b.Which();
  switch (a.Which()) {
    case 0:
      return Number(a.GetDatabaseSiteID()) < Number(b.GetDatabaseSiteID());
    case 1:
      return a.GetCustomSiteName() < b.GetCustomSiteName();
    case 2:
      return CompareIgnoringCase(a.GetUserID().name.Ref(), b.GetUserID().name.Ref()) < 0;
    default:
      return Number(a.GetComputerID()) < Number(b.GetComputerID());
  }
}

AutoUString<UTF8> SiteIdentityText(const SiteIdentity& identity) {
  if (const ComputerID* computer = identity.FindComputerID())
    return Joined("MailboxSite computer ID = " + Decimal(Number(*computer)));
  if (identity.IsCustomSite()) {
    const CustomSiteName& site = identity.GetCustomSiteName();
    return Joined("Custom site name = \"" + site.Name().ToStdString() + "\" with tag\"" +
                  site.StoreName().ToStdString());
  }
  if (const UserID* user = identity.FindUserID())
    return Joined("Operator site user id = " + user->name.Ref().ToStdString());
  if (identity.IsActionSite()) return Joined("Action site id = " + Decimal(Number(identity.GetDatabaseSiteID())));
  if (identity.IsExternalSite())
    return Joined("External site id = " + Decimal(Number(identity.GetDatabaseSiteID())));
  return Joined("Unknown site type.");
}

void WriteSiteIdentityJSON(JSONWriter& writer, const SiteIdentity& identity) {
  writer.StartObject();
  switch (identity.Which()) {
    case 0:
      writer.Key("DatabaseSiteID").WriteUnsigned(Number(identity.GetDatabaseSiteID()));
      break;
    case 1:
      writer.Key("CustomSiteName");
      identity.GetCustomSiteName().WriteJSON(writer);
      break;
    case 2:
      writer.Key("UserID").WriteString(identity.GetUserID().name.Ref());
      break;
    default:
      writer.Key("ComputerID").WriteUnsigned(Number(identity.GetComputerID()));
      break;
  }
  writer.EndObject();
}

void WriteSiteIdentity(DataWriter& writer, const SiteIdentity& identity) {
  WriteUint32(writer, static_cast<std::uint32_t>(identity.Which()) + 1);
  switch (identity.Which()) {
    case 0:
      WriteUint32(writer, Number(identity.GetDatabaseSiteID()));
      break;
    case 1:
      WriteSizedUString(writer, identity.GetCustomSiteName().Name());
      WriteSizedUString(writer, identity.GetCustomSiteName().StoreName());
      break;
    case 2:
      WriteSizedUString(writer, identity.GetUserID().name.Ref());
      break;
    default:
      WriteUint32(writer, Number(identity.GetComputerID()));
      break;
  }
}

void ReadSiteIdentity(DataReader& reader, SiteIdentity& identity) {
  std::uint32_t kind = 0;
  ReadUint32(reader, kind);
  switch (kind) {
    case DatabaseSiteKind:
    case ComputerKind: {
      std::uint32_t number = 0;
      ReadUint32(reader, number);
      const auto value = static_cast<std::int32_t>(number);
      identity = kind == DatabaseSiteKind ? SiteIdentity(DatabaseSiteID{value}) : SiteIdentity(ComputerID{value});
      break;
    }
    case CustomSiteKind: {
      const auto name = ReadSizedTextAs<AutoUString<UTF8>>(reader);
      // Read to keep the stream in step; the store name is always derived
      // here, so a peer cannot choose the path and URL component it becomes.
      ReadSizedTextAs<AutoUString<UTF8>>(reader);
      identity = SiteIdentity(CustomSiteName(name.Ref()));
      break;
    }
    case UserKind:
      identity = SiteIdentity(UserID{ReadSizedTextAs<AutoUString<UTF8>>(reader)});
      break;
    default:
      break;
  }
}

NoSuchSiteID::NoSuchSiteID(UTF8Ref nameOrURL) : ExceptionPL(UTF8Ref(NoSuchSiteIDMessage(nameOrURL.View()))) {}

NoSuchSiteID::NoSuchSiteID(std::uint64_t siteID)
    : ExceptionPL(UTF8Ref(NoSuchSiteIDMessage(FormatDecimalU64(siteID, 1).View()))) {}
