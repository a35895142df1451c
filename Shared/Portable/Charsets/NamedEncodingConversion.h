// One-call conversions between UTF-8 and a character set named at run time,
// through a converter opened for the call. A failed conversion throws its
// CharacterSetResult; a set the converter library does not know throws the
// ICUResult of opening it.
#pragma once

#include "Shared/Portable/Charsets/ICUConverter.h"
#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/AutoUString.h"

// The UTF-8 text of bytes in the named set.
AutoUString<UTF8> ConvertToUTF8(ConstData bytes, const IANANamedTextEncoding& encoding, InvalidCharacterAction action);

// The bytes of UTF-8 text in the named set, labelled with the converter's
// canonical name for it.
AutoUString<IANANamedTextEncoding> TranscodeCharacterSet(const IANANamedTextEncoding& target, UTF8Ref text,
                                                         InvalidCharacterAction action);
