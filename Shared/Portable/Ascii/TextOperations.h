// Everyday operations over UTF-8 text ranges: concatenate, join, replace,
// split and trim. Results that are new text come back as AutoUString; split
// and trim results are ranges into the caller's text and live no longer than it.
// Whitespace is tab, line feed, carriage return and space; no byte of 0x80 and
// above is ever whitespace.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/UStringBuilder.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>
#include <vector>

AutoUString<UTF8> Concatenate(UTF8Ref first, UTF8Ref second);
AutoUString<UTF16> Concatenate(UStringRef<UTF16> first, UStringRef<UTF16> second);

// The texts with the separator between neighbours; an empty list gives an
// empty text. Texts is any list whose elements convert to UTF8Ref.
template <class Texts>
AutoUString<UTF8> JoinText(const Texts& texts, UTF8Ref separator) {
  std::size_t total = 0;
  std::size_t count = 0;
  for (const auto& text : texts) {
    total += UTF8Ref(text).Length();
    ++count;
  }
  if (count == 0) return AutoUString<UTF8>();
  UStringBuilder<UTF8> builder(total + separator.Length() * (count - 1));
  builder.Start();
  bool first = true;
  for (const auto& text : texts) {
    if (!first) builder.Receive(separator);
    builder.Receive(UTF8Ref(text));
    first = false;
  }
  builder.End();
  return builder.Take();
}

// Every occurrence of pattern, found left to right without overlap, replaced.
// An empty text or pattern gives an unchanged copy.
AutoUString<UTF8> ReplaceAll(UTF8Ref text, UTF8Ref pattern, UTF8Ref replacement);
AutoUString<UTF16> ReplaceAll(UStringRef<UTF16> text, UStringRef<UTF16> pattern, UStringRef<UTF16> replacement);

// The pieces between occurrences of the separator. With trim each piece loses
// the whitespace at both ends; empty pieces are dropped unless keepEmpty. A
// separator at the end makes a final empty piece; an empty separator gives the
// whole text as the one piece.
std::vector<UTF8Ref> SplitText(UTF8Ref text, UTF8Ref separator, bool trim, bool keepEmpty);

struct TextHalves {
  UTF8Ref before;
  UTF8Ref after;
};
// The text before and after the first occurrence of the separator; both are
// {null, null} when it does not occur or either text is empty.
TextHalves SplitAtFirst(UTF8Ref text, UTF8Ref separator);

// All-whitespace text trims to an empty range.
UTF8Ref TrimWhitespace(UTF8Ref text) noexcept;
UTF8Ref TrimLeadingWhitespace(UTF8Ref text) noexcept;
// An empty text gives {null, null}.
UTF8Ref TrimTrailingWhitespace(UTF8Ref text) noexcept;

// {null, null} for an empty range, else the range itself.
UTF8Ref MakeNullIfEmpty(UTF8Ref text) noexcept;

bool ContainsByte(UTF8Ref text, std::uint8_t byte) noexcept;
