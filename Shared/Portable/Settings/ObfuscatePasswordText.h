// The stored form of password settings. A password is stored as the marker
// "{obf}" followed by the Base64 text of its bytes sealed under the machine
// key (DataProtection.h), never in the clear. Readers pass every stored text
// through DeobfuscatePasswordText, which gives a text in no protected form back
// unchanged, so a password still stored in the clear reads as it is.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"

// Begins a stored value kept in protected form.
inline constexpr char ObfuscatedValueMarker[] = "{obf}";

namespace textobfuscator {

// The text is already protected in an older or foreign form, one that this
// system does not write and cannot open: protecting it again would store a
// password nobody can recover.
class LegacyObfuscationException : public ExceptionPL {
public:
  LegacyObfuscationException();
};

// A stored text in such a form was to be read: the password must be set anew.
class LegacyDeobfuscationException : public ExceptionPL {
public:
  LegacyDeobfuscationException();
};

}  // namespace textobfuscator

// True when the text is in a protected form: the current one (the marker, then
// canonical Base64 of sealed bytes of the current version), or any other text
// that holds the marker, which counts as an older form.
bool IsLegacyObfuscatedText(UTF8Ref text);

// The text to store for a password. A text already in the current protected
// form comes back unchanged, so protecting twice equals protecting once; one
// in an older form raises textobfuscator::LegacyObfuscationException.
AutoUString<UTF8> ObfuscatePasswordText(UTF8Ref text);

// The password that a stored text stands for: the current form is opened
// (ProtectedDataRejected when it does not open under this machine's key), an
// older form raises textobfuscator::LegacyDeobfuscationException, and any other
// text is the password itself.
AutoUString<UTF8> DeobfuscatePasswordText(UTF8Ref text);
