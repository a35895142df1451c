#include "Shared/Portable/LDAP/LDAPEscaping.h"

#include "Shared/Portable/Ascii/CharacterClass.h"

#include <cstddef>
#include <string_view>

AutoUString<UTF8> EscapeLDAPFilterValue(UTF8Ref text) {
  AutoUString<UTF8> out;
  for (const char c : text.View()) {
    if (c == '*' || c == '(' || c == ')' || c == '\\' || c == '\0' || c == '/') {
      const auto byte = static_cast<unsigned char>(c);
      const char escape[3] = {'\\', HexDigitCharacter(byte >> 4), HexDigitCharacter(byte)};
      out.Append(UTF8Ref(escape, escape + 3));
    } else {
      out.Append(c);
    }
  }
  return out;
}

AutoUString<UTF8> EscapeLDAPDNValue(UTF8Ref text) {
  const std::string_view view = text.View();
  AutoUString<UTF8> out;
  for (std::size_t i = 0; i < view.size(); ++i) {
    const char c = view[i];
    if (c == '\0') {
      out.Append(UTF8Ref("\\00"));
      continue;
    }
    const bool special = c == '"' || c == '+' || c == ',' || c == ';' || c == '<' || c == '=' || c == '>' ||
                         c == '\\' || (i == 0 && (c == '#' || c == ' ')) || (i + 1 == view.size() && c == ' ');
    if (special) out.Append('\\');
    out.Append(c);
  }
  return out;
}
