#include "Shared/Portable/LDAP/LDAPText.h"

#include "Shared/Portable/Charsets/CharacterSetResult.h"
#include "Shared/Portable/Charsets/UTF16Transcoding.h"
#include "Shared/Portable/Charsets/WindowsCharacterSetResult.h"
#include "Shared/Portable/LDAP/LDAPError.h"

#include <ldap.h>

#include <string_view>

namespace {

void RequireUTF8(ConstData bytes, const char* callName) {
  const CharacterSetResult check = CharacterSetResult::ValidateUTF8(bytes);
  if (!check.IsSuccess())
    throw WindowsCharacterSetResult(ErrorNoUnicodeTranslation, UTF8Ref(std::string_view(callName)),
                                    check.InvalidSequence());
}

}  // namespace

std::string LDAPArgumentText(UTF8Ref text, const char* callName) {
  RequireUTF8(text.AsData(), callName);
  if (text.View().find('\0') != std::string_view::npos)
    throw LDAPErrorOfCode(LDAP_PARAM_ERROR, "a text holds a zero byte");
  return text.ToStdString();
}

AutoUString<UTF8> LDAPResultText(ConstData bytes, const char* callName) {
  RequireUTF8(bytes, callName);
  return AutoUString<UTF8>(UTF8Ref::FromData(bytes));
}
