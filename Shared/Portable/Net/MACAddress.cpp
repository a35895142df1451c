#include "Shared/Portable/Net/MACAddress.h"

#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"

#include <algorithm>

namespace {

constexpr std::size_t MaximumTextLength = 17;  // "00-11-22-33-44-55"

std::uint64_t ParseByte(UTF8Ref text) {
  const std::uint32_t value = ParseHex32(text);
  if (value > 0xff) throw NotAMACAddress();
  return value;
}

}  // namespace

std::uint64_t ParseMACAddress(UTF8Ref text) {
  if (text.Length() > MaximumTextLength) throw NotAMACAddress();
  std::uint64_t result = 0;
  const char* begin = text.begin;
  const char* const end = text.begin + text.Length();
  for (int i = 0; i < 5; ++i) {
    const char* dash = std::find(begin, end, '-');
    if (dash == end) throw NotAMACAddress();
    result = result << 8 | ParseByte(UTF8Ref(begin, dash));
    begin = dash + 1;
  }
  return result << 8 | ParseByte(UTF8Ref(begin, end));
}

FixedCapacityText<17> FormatMACAddress(std::uint64_t value) {
  FixedCapacityText<17> text;
  for (int shift = 40; shift >= 0; shift -= 8) {
    if (shift != 40) text.Append('-');
    text.Append(FormatHexU32(static_cast<std::uint32_t>(value >> shift & 0xff), 2));
  }
  return text;
}
