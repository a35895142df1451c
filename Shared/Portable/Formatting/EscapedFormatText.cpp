#include "Shared/Portable/Formatting/EscapedFormatText.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view NeedsEscaping = "\t\n\r{}";

// The reserved placeholder for the character at `c`; sets `consumed` to the
// number of bytes it stands for. Empty for a byte copied as it is.
UTF8Ref EscapeOf(const char* c, const char* end, std::size_t& consumed) noexcept {
  consumed = 1;
  switch (*c) {
    case '\t': return "{_tab}";
    case '\n': return "{_lf}";
    case '{': return "{_obrace}";
    case '}': return "{_cbrace}";
    case '\r':
      if (c + 1 < end && c[1] == '\n') {
        consumed = 2;
        return "{_crlf}";
      }
      return "{_cr}";
    default: return UTF8Ref();
  }
}

}  // namespace

AutoUString<UTF8> EscapeForFormat(UTF8Ref text) {
  AutoUString<UTF8> result;
  result.Reset(0, text.Length() + text.Length() / 4);
  const char* end = text.begin + text.Length();
  const char* c = text.begin;
  while (c < end) {
    const char* special = std::find_first_of(c, end, NeedsEscaping.begin(), NeedsEscaping.end());
    result.Append(UTF8Ref(c, special));
    if (special == end) break;
    std::size_t consumed = 0;
    result.Append(EscapeOf(special, end, consumed));
    c = special + consumed;
  }
  return result;
}

EscapedFormatText::EscapedFormatText(UTF8Ref text) : text_(text) {
  if (text.View().find_first_of(NeedsEscaping) == std::string_view::npos) return;
  owned_ = EscapeForFormat(text);
  text_ = owned_.Ref();
}
