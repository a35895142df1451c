// Texts crossing into and out of the directory client library, which takes
// and gives zero-terminated UTF-8. Ill-formed UTF-8 either way raises
// WindowsCharacterSetResult; a text with a zero byte in it is refused with
// LDAPQRM::LDAPError (bad parameter) rather than silently cut short there.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <string>

// A zero-terminated copy of a text for a library call named by `callName`.
std::string LDAPArgumentText(UTF8Ref text, const char* callName);

// A text the library returned, checked to be UTF-8.
AutoUString<UTF8> LDAPResultText(ConstData bytes, const char* callName);
