// The naming rules of character sets: the canonical name a converter is known
// by, the IANA name, the default set, and the human-readable description used
// in messages. Names are matched as the converter library matches them:
// letter case, "-", "_", spaces and other punctuation are ignored.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

// The Korean aliases give "windows-949-2000"; otherwise the IANA name when
// there is one; otherwise the name unchanged.
AutoUString<UTF8> CanonicalEncodingName(UTF8Ref name);

// The converter library's IANA name of the set; for a Thai alias without one,
// "windows-874-2000"; otherwise empty.
AutoUString<UTF8> IANAEncodingName(UTF8Ref name);

// The canonical name of the set that an absent or empty encoding name opens:
// the configured legacy code page (ANSICodePageName).
AutoUString<UTF8> DefaultEncodingName();

// The description of a canonical name ("Latin 1 / Western European" for
// "windows-1252"), looked up exactly, case included; empty for other names.
UTF8Ref EncodingDescription(UTF8Ref name);
