// Parsing of integer numerals: decimal digits (an optional "-" or "+" for the
// signed forms) or hexadecimal digits of either case, with no spaces, prefix or
// separators. Each grammar comes in three forms: throwing, with a default value,
// and with a ParseStatus; the Try forms set the value only when they return Parsed.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>

enum class ParseStatus : int {
  Parsed = 0,
  NotANumeral = 1,
  TooLarge = 2,  // a numeral, but out of the target type's range
};

// The text is empty or holds a character the grammar does not allow.
class NotANumeral : public DebuggableException {};
// The numeral's value does not fit the target type.
class NumeralTooLarge : public DebuggableException {};

// A text whose value already exceeds 64 bits is too large even when a
// non-digit follows: "99999999999999999999x" gives TooLarge, not NotANumeral.
ParseStatus TryParseUnsigned64(UTF8Ref text, std::uint64_t& value) noexcept;
ParseStatus TryParseUnsigned32(UTF8Ref text, std::uint32_t& value) noexcept;
// The magnitude 9223372036854775808 is accepted only after "-".
ParseStatus TryParseSigned64(UTF8Ref text, std::int64_t& value) noexcept;
ParseStatus TryParseSigned32(UTF8Ref text, std::int32_t& value) noexcept;
ParseStatus TryParseHex64(UTF8Ref text, std::uint64_t& value) noexcept;
ParseStatus TryParseHex32(UTF8Ref text, std::uint32_t& value) noexcept;

// Raise NotANumeral or NumeralTooLarge.
std::uint64_t ParseUnsigned64(UTF8Ref text);
std::uint32_t ParseUnsigned32(UTF8Ref text);
std::int64_t ParseSigned64(UTF8Ref text);
std::int32_t ParseSigned32(UTF8Ref text);
std::uint32_t ParseHex32(UTF8Ref text);

// Every failure, the empty text included, gives the default.
std::uint64_t ParseUnsigned64OrDefault(UTF8Ref text, std::uint64_t defaultValue) noexcept;
std::uint32_t ParseUnsigned32OrDefault(UTF8Ref text, std::uint32_t defaultValue) noexcept;
