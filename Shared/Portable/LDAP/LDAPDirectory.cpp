#include "Shared/Portable/LDAP/LDAPDirectory.h"

#include "Shared/Portable/Ascii/CharacterClass.h"
#include "Shared/Portable/Ascii/TextOperations.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/LDAP/LDAPSearch.h"

#include <string_view>
#include <vector>

namespace {

UTF8Ref Or(std::optional<UTF8Ref> text, UTF8Ref otherwise) { return text ? *text : otherwise; }

OptionalText OptionalOf(std::optional<UTF8Ref> text) {
  OptionalText result;
  if (text) result.Assign(text->AsData());
  return result;
}

const CharacterClass& KeywordCharacters() {
  static const CharacterClass set = CharacterClass(AsciiAlphanumericSet()).Add('-');
  return set;
}

bool IsKeyword(std::string_view text) {
  if (text.empty() || !LetterSet().Contains(static_cast<unsigned char>(text.front()))) return false;
  for (const char c : text)
    if (!KeywordCharacters().Contains(static_cast<unsigned char>(c))) return false;
  return true;
}

// Digits in groups of one or more, separated by single dots.
bool IsNumericOID(std::string_view text) {
  for (const auto& number : SplitText(UTF8Ref(text), ".", false, true)) {
    if (number.Empty()) return false;
    for (const char c : number.View())
      if (!DecimalDigitSet().Contains(static_cast<unsigned char>(c))) return false;
  }
  return !text.empty();
}

// An attribute description: a name or a numeric OID, then options, each
// ";" and a keyword of letters, digits and "-".
bool IsAttributeDescription(std::string_view text) {
  const std::vector<UTF8Ref> parts = SplitText(UTF8Ref(text), ";", false, true);
  if (parts.empty() || !(IsKeyword(parts.front().View()) || IsNumericOID(parts.front().View()))) return false;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const std::string_view option = parts[i].View();
    if (option.empty()) return false;
    for (const char c : option)
      if (!KeywordCharacters().Contains(static_cast<unsigned char>(c))) return false;
  }
  return true;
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
