// The table between the system's code-page numbers and encoding names, and the
// legacy code page that stands for the system's ANSI code page. Names compare
// as encoding records do (canonical form, ASCII case ignored); where the table
// holds a number or a name twice, the first row wins.
#pragma once

#include "Shared/Portable/Charsets/IANANamedTextEncoding.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>

namespace WindowsPlatform {
// An encoding name or code page that the table does not hold.
class UnknownEncoding : public DebuggableException {};
}  // namespace WindowsPlatform

// The code page of the first row whose name equals the record's name
// ("UTF-8" gives 65001, "iso-2022-jp" 50220).
std::uint32_t CodePageOfEncoding(const IANANamedTextEncoding& encoding);

// The name of the legacy code page that local 8-bit text is read and written
// in, as the converter library knows it: the setting "LegacyCodePage" of the
// company key, read on every call, windows-1252 when it is absent.
AutoUString<UTF8> ANSICodePageName();
// The number of that code page; UnknownEncoding when the table has no row for it.
std::uint32_t ANSICodePage();
// The record of that code page, named as the table's first row for its number
// ("Windows-1252" for windows-1252).
IANANamedTextEncoding ANSICodePageEncoding();
