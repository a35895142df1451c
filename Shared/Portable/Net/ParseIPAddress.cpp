#include "Shared/Portable/Net/ParseIPAddress.h"

#include "Shared/Portable/Ascii/CharacterClass.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

constexpr std::size_t MaximumTokens = 20;

// One token of the address text and what it can stand for.
struct IPAddressGroup {
  const char* next = nullptr;  // after the terminator
  char terminator = '\0';      // '\0' at the end of the text, else '.', ':' or '%'
  char previous = '?';         // the terminator of the token before; '?' for the first
  bool ok = false;
  bool isHex = false;
  bool isDecimal = false;
  bool empty = false;
  std::uint32_t decimalValue = 0;
  std::uint32_t hexValue = 0;
};

bool IsTerminator(char c) noexcept { return c == '\0' || c == '.' || c == ':' || c == '%'; }

IPAddressGroup ReadIPAddressGroup(char previous, const char* begin, const char* end) noexcept {
  IPAddressGroup g;
  g.previous = previous;
  const char* stop = std::find_if(begin, end, IsTerminator);
  if (!std::all_of(begin, stop, [](char c) { return HexDigitSet().Contains(static_cast<unsigned char>(c)); })) return g;
  g.terminator = stop == end ? '\0' : *stop;
  // A zero byte ends the text: nothing after it is read.
  g.next = (stop == end || *stop == '\0') ? end : stop + 1;
  const UTF8Ref token(begin, stop);
  const char t = g.terminator;
  g.empty = token.Empty();

  bool hexReadable = false;
  if (g.empty && previous == ':' && t == ':') {
    g.hexValue = 0;
    hexReadable = true;
  } else {
    hexReadable = TryParseHex32(token, g.hexValue) == ParseStatus::Parsed;
  }
  g.isHex = hexReadable && g.hexValue <= 0xFFFF &&
            ((!g.empty && ((previous == '?' && (t == ':' || t == '%')) || (previous == ':' && t == '\0'))) ||
             (previous == ':' && (t == ':' || t == '%')));

  const bool allDigits = !g.empty && std::all_of(token.begin, token.end, [](char c) { return c >= '0' && c <= '9'; });
  g.isDecimal = allDigits && TryParseUnsigned32(token, g.decimalValue) == ParseStatus::Parsed &&
                g.decimalValue <= 255 &&
                ((previous == '?' && t == '.') || (previous == '.' && (t == '.' || t == '%' || t == '\0')) ||
                 (previous == ':' && t == '.'));
  g.ok = g.isHex || g.isDecimal;
  return g;
}

std::optional<IPAddress> Parse(UTF8Ref text) noexcept {
  if ((text.begin == nullptr) != (text.end == nullptr) || text.end < text.begin) return std::nullopt;
  const char* const end = text.end;
  if (text.begin == end || *text.begin == '\0') return std::nullopt;

  IPAddress result;
  if (text.View() == "::") {
    result.isIPv6 = true;
    result.isValid = true;
    return result;
  }

  IPAddressGroup groups[MaximumTokens];
  std::size_t count = 0;
  std::size_t hexCount = 0;
  std::size_t decimalCount = 0;
  std::optional<std::size_t> firstDecimal;
  std::optional<std::size_t> firstDoubleColon;
  std::optional<std::size_t> lastDoubleColon;
  UTF8Ref zone;

  char previous = *text.begin == ':' ? ':' : '?';
  for (const char* p = text.begin; p != end;) {
    if (count == MaximumTokens) return std::nullopt;
    const IPAddressGroup g = ReadIPAddressGroup(previous, p, end);
    if (!g.ok) return std::nullopt;
    const std::size_t index = count;
    groups[count++] = g;
    if (g.isHex) ++hexCount;
    if (g.isDecimal) {
      ++decimalCount;
      if (!firstDecimal) firstDecimal = index;
    }
    if (g.isHex && g.empty && g.previous == ':' && g.terminator == ':') {
      // Only a leading "::" gives a second empty group, right after the first.
      if (firstDoubleColon && !(*firstDoubleColon == 0 && index == 1)) return std::nullopt;
      if (!firstDoubleColon) firstDoubleColon = index;
      lastDoubleColon = index;
    }
    if (g.terminator == '%') {
      zone = UTF8Ref(g.next, std::find(g.next, end, '\0'));
      break;
    }
    p = g.next;
    previous = g.terminator;
    if (p != end && (hexCount == 8 || decimalCount == 4)) return std::nullopt;
    if (hexCount > 6 && decimalCount > 0) return std::nullopt;
  }

  if (hexCount == 0) {
    if (decimalCount != 4 || count != 4) return std::nullopt;
    for (std::size_t i = 0; i < 4; ++i) result.address[12 + i] = static_cast<std::uint8_t>(groups[i].decimalValue);
    result.isValid = true;
    return result;
  }

  if (decimalCount != 0 && decimalCount != 4) return std::nullopt;
  const std::size_t required = decimalCount == 4 ? 6 : 8;
  std::uint16_t values[8] = {};
  if (hexCount == required) {
    std::size_t group = 0;
    for (std::size_t i = 0; i < count && group < required; ++i)
      if (groups[i].isHex) values[group++] = static_cast<std::uint16_t>(groups[i].hexValue);
  } else if (hexCount < required && lastDoubleColon && *lastDoubleColon > 0) {
    const std::size_t c = *lastDoubleColon;
    for (std::size_t i = 0; i < c; ++i) values[i] = static_cast<std::uint16_t>(groups[i].hexValue);
    std::size_t after = 0;
    for (std::size_t i = c + 1; i < count; ++i) after += groups[i].isHex ? 1 : 0;
    std::size_t group = required - after;
    for (std::size_t i = c + 1; i < count; ++i)
      if (groups[i].isHex) values[group++] = static_cast<std::uint16_t>(groups[i].hexValue);
  } else {
    return std::nullopt;
  }
  if (decimalCount == 4) {
    if (*firstDecimal != count - 4) return std::nullopt;
    for (std::size_t i = 0; i < 4; ++i)
      result.address[12 + i] = static_cast<std::uint8_t>(groups[count - 4 + i].decimalValue);
  }
  for (std::size_t i = 0; i < required; ++i) {
    result.address[2 * i] = static_cast<std::uint8_t>(values[i] >> 8);
    result.address[2 * i + 1] = static_cast<std::uint8_t>(values[i] & 0xff);
  }
  result.isIPv6 = true;
  result.isValid = true;
  if (!zone.Empty()) std::memcpy(result.zone, zone.begin, std::min(zone.Length(), IPAddress::ZoneCapacity));
  return result;
}

}  // namespace

IPAddress ParseIPAddress(UTF8Ref text) {
  const std::optional<IPAddress> address = Parse(text);
  if (!address) throw NotAnIPAddress();
  return *address;
}

IPAddress TryParseIPAddress(UTF8Ref text) noexcept {
  if ((text.begin == nullptr) == (text.end == nullptr) && !(text.end < text.begin) &&
      (text.begin == text.end || *text.begin == '\0')) {
    IPAddress unspecified;
    unspecified.isValid = true;
    return unspecified;
  }
  return Parse(text).value_or(IPAddress());
}

bool IsIPAddressText(UTF8Ref text) noexcept { return TryParseIPAddress(text).isValid; }
