// Takes a text labelled with its character set as UTF-8 without converting
// it: allowed when the label names UTF-8, or when every byte is ASCII, which
// reads the same in UTF-8. Anything else raises NamedNotIANAUTF8Encoding.
#pragma once

#include "Shared/Portable/Charsets/IANANamedTextEncoding.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"

// A text whose set is not UTF-8 holds a byte of 128 or more where UTF-8 text is needed.
class NamedNotIANAUTF8Encoding : public DebuggableException {};

// The text's own bytes; the range lives as long as the text.
UTF8Ref AsUTF8Range(const AutoUString<IANANamedTextEncoding>& text);
