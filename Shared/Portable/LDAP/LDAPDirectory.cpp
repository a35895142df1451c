#include "Shared/Portable/LDAP/LDAPDirectory.h"

#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/LDAP/LDAPSearch.h"

namespace {

UTF8Ref Or(std::optional<UTF8Ref> text, UTF8Ref otherwise) { return text ? *text : otherwise; }

OptionalText OptionalOf(std::optional<UTF8Ref> text) {
  OptionalText result;
  if (text) result.Assign(text->AsData());
  return result;
}

bool IsLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// An attribute description: a descriptor (a letter, then letters, digits and
// "-") or a numeric OID, then any ";option" of letters, digits and "-".
bool IsAttributeDescription(std::string_view text) {
  const std::size_t semicolon = text.find(';');
  const std::string_view type = text.substr(0, semicolon);
  if (type.empty()) return false;
  const bool descriptor = (type[0] >= 'a' && type[0] <= 'z') || (type[0] >= 'A' && type[0] <= 'Z');
  char previous = '.';
  for (const char c : type) {
    if (descriptor ? !(IsLetterOrDigit(c) || c == '-') : !((c >= '0' && c <= '9') || (c == '.' && previous != '.')))
      return false;
    previous = c;
  }
  if (!descriptor && previous == '.') return false;
  if (semicolon == std::string_view::npos) return true;
  for (std::size_t start = semicolon + 1;;) {
    const std::size_t end = text.find(';', start);
    const std::string_view option = text.substr(start, end == std::string_view::npos ? end : end - start);
    if (option.empty()) return false;
    for (const char c : option)
      if (!(IsLetterOrDigit(c) || c == '-')) return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

}  // namespace

LDAPDirectory::LDAPDirectory(std::uint32_t identifierValue, UTF8Ref nameValue, bool windowsAuthenticationValue,
                             bool connectionOptionValue, bool sslValue, UTF8Ref baseDNValue,
                             std::optional<UTF8Ref> userAttributeValue, std::optional<UTF8Ref> userFilterValue,
                             std::optional<UTF8Ref> groupFilterValue, std::optional<UTF8Ref> uniqueIDAttributeValue,
                             std::optional<UTF8Ref> bindUserValue, std::optional<UTF8Ref> bindPasswordValue)
    : identifier(identifierValue),
      name(nameValue),
      windowsAuthentication(windowsAuthenticationValue),
      connectionOption(connectionOptionValue),
      ssl(sslValue),
      baseDN(baseDNValue),
      userAttribute(Or(userAttributeValue, "uid")),
      userFilter(Or(userFilterValue, "(objectClass=person)")),
      groupFilter(Or(groupFilterValue, "(objectClass=groupOfNames)")),
      uniqueIDAttribute(Or(uniqueIDAttributeValue, UTF8Ref())),
      bindUser(OptionalOf(bindUserValue)),
      bindPassword(OptionalOf(bindPasswordValue)) {}

bool LDAPAttributeExists(LDAPConnection& connection, const LDAPDirectory& directory, UTF8Ref attribute) {
  if (!IsAttributeDescription(attribute.View()))
    throw InvalidLDAPAttributeName(
        FormatUString("'{attribute}' is not an LDAP attribute name.", attribute).Ref());
  LDAPSearch search(connection);
  search.SetBase(directory.baseDN);
  search.SetScope(LDAPSearch::ScopeSubtree);
  search.AddAttribute(directory.userAttribute);
  search.SetSizeLimit(1);
  return search.Run(FormatUString("(&({attribute}=*))", attribute)).Next();
}

void DetectUniqueIDAttribute(LDAPConnection& connection, LDAPDirectory& directory) {
  if (!directory.uniqueIDAttribute.Empty()) return;
  for (const UTF8Ref candidate : {UTF8Ref("objectGUID"), UTF8Ref("nerith-entryuuid")}) {
    if (LDAPAttributeExists(connection, directory, candidate)) {
      directory.uniqueIDAttribute.Assign(candidate);
      return;
    }
  }
}
