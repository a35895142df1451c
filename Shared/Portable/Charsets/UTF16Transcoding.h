// Transcoding between UTF-8 and UTF-16, the form of text at wide-character
// interfaces. The strict forms (MB_ERR_INVALID_CHARS, WC_ERR_INVALID_CHARS)
// refuse ill-formed input with a WindowsCharacterSetResult carrying
// ErrorNoUnicodeTranslation; without flags each ill-formed sequence becomes
// U+FFFD. Text handed to or taken from wide interfaces goes the strict way.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>

// The flags of the two transcoders, with the system's values.
inline constexpr std::uint32_t MB_ERR_INVALID_CHARS = 0x08;  // UTF-8 to UTF-16
inline constexpr std::uint32_t WC_ERR_INVALID_CHARS = 0x80;  // UTF-16 to UTF-8

// The system error of a strict transcoder that met ill-formed input: no
// mapping for the Unicode character.
inline constexpr std::uint32_t ErrorNoUnicodeTranslation = 1113;

// With WC_ERR_INVALID_CHARS an unpaired surrogate is refused. The result has
// exactly the converted length.
AutoUString<UTF8> TranscodeU16ToU8(UStringRef<UTF16> units, std::uint32_t flags);
// With MB_ERR_INVALID_CHARS every ill-formed sequence is refused: overlong
// forms, encoded surrogates, truncated sequences, stray continuation bytes,
// values above U+10FFFF. The result has exactly the converted length.
AutoUString<UTF16> TranscodeU8ToU16(UTF8Ref bytes, std::uint32_t flags);

// The strict forms, as the text types' conversions use them: every path and
// name handed to a wide interface, and every text taken from one.
AutoUString<UTF16> ConvertUTF8ToUTF16(UTF8Ref text);
AutoUString<UTF8> ConvertUTF16ToUTF8(UStringRef<UTF16> units);
