#include "Shared/Portable/LDAP/LDAPSearch.h"

#include "Shared/Portable/LDAP/LDAPConnection.h"
#include "Shared/Portable/LDAP/LDAPError.h"
#include "Shared/Portable/LDAP/LDAPText.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Platform/Timeout.h"

#include <ldap.h>

#include <string>
#include <sys/time.h>

namespace {

const char* ScopeName(std::int32_t scope) {
  switch (scope) {
    case LDAPSearch::ScopeBase:
      return "base";
    case LDAPSearch::ScopeOneLevel:
      return "onelevel";
    case LDAPSearch::ScopeSubtree:
      return "subtree";
    default:
      return "unknown";
  }
}

}  // namespace

void LDAPSearch::AddAttributes(UTF8Ref first, UTF8Ref second, UTF8Ref third) {
  AddAttribute(first);
  AddAttribute(second);
  AddAttribute(third);
}

LDAPSearchResult LDAPSearch::Run(UTF8Ref filter) {
  if (IsLogCategoryEnabled("debug")) {
    LogLine("debug") << "LDAP: search" << " BASE: " << (base_.IsPresent() ? base_.Text() : UTF8Ref("(empty)"))
                     << " SCOPE: " << ScopeName(scope_) << " QUERY: " << filter;
  }
  if (attributes_.empty()) AddAttribute("objectClass");
  LDAPMessagePtr message = SearchLDAP(*connection_, base_.Text(), scope_, filter, attributes_, false, nullptr,
                                      nullptr, InfiniteTimeout, sizeLimit_);
  return LDAPSearchResult(*connection_, std::move(message));
}

LDAPMessagePtr SearchLDAP(const LDAPConnection& connection, std::optional<UTF8Ref> base, std::int32_t scope,
                          UTF8Ref filter, std::span<const CopiedUString<UTF8>> attributes, bool attributesOnly,
                          ldapcontrol** serverControls, ldapcontrol** clientControls, std::int64_t timeoutMicroseconds,
                          std::int32_t sizeLimit) {
  static constexpr const char* call = "ldap_search_ext_s";
  const std::string baseText = base ? LDAPArgumentText(*base, call) : std::string();
  const std::string filterText = LDAPArgumentText(filter, call);
  std::vector<std::string> names;
  names.reserve(attributes.size());
  for (const auto& name : attributes) names.push_back(LDAPArgumentText(name, call));
  std::vector<char*> nameArray;
  for (auto& name : names) nameArray.push_back(name.data());
  nameArray.push_back(nullptr);

  timeval timeout{};
  timeout.tv_sec = static_cast<time_t>(timeoutMicroseconds / 1'000'000);
  timeout.tv_usec = static_cast<suseconds_t>(timeoutMicroseconds % 1'000'000);

  LDAPMessage* raw = nullptr;
  const int code = ldap_search_ext_s(connection.Handle(), base ? baseText.c_str() : nullptr, scope, filterText.c_str(),
                                     nameArray.data(), attributesOnly ? 1 : 0, serverControls, clientControls,
                                     timeoutMicroseconds == InfiniteTimeout ? nullptr : &timeout, sizeLimit, &raw);
  LDAPMessagePtr message(raw);
  if (code != LDAP_SUCCESS && code != LDAP_SIZELIMIT_EXCEEDED) throw LDAPErrorOfCode(code);
  return message;
}
