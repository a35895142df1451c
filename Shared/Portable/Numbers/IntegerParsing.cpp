#include "Shared/Portable/Numbers/IntegerParsing.h"

#include "Shared/Portable/Ascii/CharacterClass.h"
#include "Shared/Portable/Numbers/UnsignedOverflow.h"

#include <limits>

namespace {

// Accumulates the digits of the whole text in 64 bits. The multiplication is
// checked before the next character is looked at.
ParseStatus AccumulateDigits(const char* p, const char* end, unsigned base, std::uint64_t& value) noexcept {
  if (!(p < end)) return ParseStatus::NotANumeral;
  const CharacterClass& digits = base == 16 ? HexDigitSet() : DecimalDigitSet();
  std::uint64_t v = 0;
  for (; p < end; ++p) {
    if (!CanMultiplyUnsigned64(v, base)) return ParseStatus::TooLarge;
    const auto c = static_cast<unsigned char>(*p);
    if (!digits.Contains(c)) return ParseStatus::NotANumeral;
    v *= base;
    const unsigned digit = HexDigitValue(c);
    if (!CanAddUnsigned64(v, digit)) return ParseStatus::TooLarge;
    v += digit;
  }
  value = v;
  return ParseStatus::Parsed;
}

template <class T>
ParseStatus AccumulateUpTo(UTF8Ref text, unsigned base, T& value) noexcept {
  std::uint64_t v = 0;
  const ParseStatus status = AccumulateDigits(text.begin, text.end, base, v);
  if (status != ParseStatus::Parsed) return status;
  if (v > std::numeric_limits<T>::max()) return ParseStatus::TooLarge;
  value = static_cast<T>(v);
  return ParseStatus::Parsed;
}

// Calls a Try form and turns its failure into the exception of that status.
template <class T>
T ParseOrThrow(ParseStatus (*tryParse)(UTF8Ref, T&) noexcept, UTF8Ref text) {
  T value = 0;
  const ParseStatus status = tryParse(text, value);
  if (status == ParseStatus::NotANumeral) throw NotANumeral();
  if (status == ParseStatus::TooLarge) throw NumeralTooLarge();
  return value;
}

}  // namespace

ParseStatus TryParseUnsigned64(UTF8Ref text, std::uint64_t& value) noexcept { return AccumulateUpTo(text, 10, value); }
ParseStatus TryParseUnsigned32(UTF8Ref text, std::uint32_t& value) noexcept { return AccumulateUpTo(text, 10, value); }
ParseStatus TryParseHex64(UTF8Ref text, std::uint64_t& value) noexcept { return AccumulateUpTo(text, 16, value); }
ParseStatus TryParseHex32(UTF8Ref text, std::uint32_t& value) noexcept { return AccumulateUpTo(text, 16, value); }

ParseStatus TryParseSigned64(UTF8Ref text, std::int64_t& value) noexcept {
  const char* p = text.begin;
  bool negative = false;
  if (p < text.end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  std::uint64_t magnitude = 0;
  const ParseStatus status = AccumulateDigits(p, text.end, 10, magnitude);
  if (status != ParseStatus::Parsed) return status;
  constexpr std::uint64_t largest = std::numeric_limits<std::int64_t>::max();
  if (magnitude > largest + (negative ? 1 : 0)) return ParseStatus::TooLarge;
  // Negating in unsigned arithmetic keeps the most negative value exact.
  value = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
  return ParseStatus::Parsed;
}

ParseStatus TryParseSigned32(UTF8Ref text, std::int32_t& value) noexcept {
  std::int64_t v = 0;
  const ParseStatus status = TryParseSigned64(text, v);
  if (status != ParseStatus::Parsed) return status;
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
    return ParseStatus::TooLarge;
  value = static_cast<std::int32_t>(v);
  return ParseStatus::Parsed;
}

std::uint64_t ParseUnsigned64(UTF8Ref text) { return ParseOrThrow(TryParseUnsigned64, text); }
std::uint32_t ParseUnsigned32(UTF8Ref text) { return ParseOrThrow(TryParseUnsigned32, text); }
std::int64_t ParseSigned64(UTF8Ref text) { return ParseOrThrow(TryParseSigned64, text); }
std::int32_t ParseSigned32(UTF8Ref text) { return ParseOrThrow(TryParseSigned32, text); }
std::uint32_t ParseHex32(UTF8Ref text) { return ParseOrThrow(TryParseHex32, text); }

std::uint64_t ParseUnsigned64OrDefault(UTF8Ref text, std::uint64_t defaultValue) noexcept {
  std::uint64_t v = defaultValue;
  return TryParseUnsigned64(text, v) == ParseStatus::Parsed ? v : defaultValue;
}
std::uint32_t ParseUnsigned32OrDefault(UTF8Ref text, std::uint32_t defaultValue) noexcept {
  std::uint32_t v = defaultValue;
  return TryParseUnsigned32(text, v) == ParseStatus::Parsed ? v : defaultValue;
}
