#include "Shared/Store/SiteStoreNames.h"

#include "Shared/Portable/Net/RelayProtocol.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"

#include <string_view>

namespace {

constexpr std::string_view actionSite = "actionsite";
constexpr std::string_view mailboxSite = "mailboxsite";
constexpr std::string_view operatorSite = "opsite";

bool HasPrefix(UTF8Ref name, std::string_view prefix) noexcept { return name.View().starts_with(prefix); }

// What follows the prefix's length of bytes; empty for a shorter name, so a
// caller that skipped the kind test gets a parse error, never a bad range.
UTF8Ref AfterPrefix(UTF8Ref name, std::string_view prefix) noexcept {
  if (name.Length() < prefix.size()) return UTF8Ref();
  return UTF8Ref(name.begin + prefix.size(), name.end);
}

AutoUString<UTF8> Joined(std::string_view prefix, std::string_view number) {
  AutoUString<UTF8> name{UTF8Ref(prefix)};
  name.Append(UTF8Ref(number));
  return name;
}

}  // namespace

UTF8Ref ActionSiteStoreName() noexcept { return UTF8Ref(actionSite); }

AutoUString<UTF8> MailboxSiteStoreName(std::uint64_t computerID) {
  return Joined(mailboxSite, FormatDecimalU64(computerID, 1).View());
}

AutoUString<UTF8> OperatorSiteStoreName(std::uint32_t userID) {
  return Joined(operatorSite, FormatDecimalU32(userID, 1).View());
}

bool IsActionSiteStoreName(UTF8Ref name) noexcept { return name.View() == actionSite; }
bool IsMailboxSiteStoreName(UTF8Ref name) noexcept { return HasPrefix(name, mailboxSite); }
bool IsOperatorSiteStoreName(UTF8Ref name) noexcept { return HasPrefix(name, operatorSite); }
bool IsCustomSiteStoreName(UTF8Ref name) noexcept { return HasPrefix(name, CustomSitePrefix); }

std::uint32_t MailboxSiteStoreNameComputerID(UTF8Ref name) {
  return ParseUnsigned32(AfterPrefix(name, mailboxSite));
}

std::uint32_t OperatorSiteStoreNameUserID(UTF8Ref name) {
  return ParseUnsigned32(AfterPrefix(name, operatorSite));
}
