// The UTF-16 or UTF-8 text of US-ASCII text, through the ASCII stream
// transcoders: a byte of 0x80 or above raises InvalidTextEncoding.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

AutoUString<UTF16> ASCIIToUTF16(UStringRef<USAscii> text);
AutoUString<UTF8> ASCIIToUTF8(UStringRef<USAscii> text);
