#include "Shared/Portable/Ascii/TextOperations.h"

#include "Shared/Portable/Ascii/CharacterClass.h"

namespace {

template <class E>
AutoUString<E> ConcatenateTexts(UStringRef<E> first, UStringRef<E> second) {
  UStringBuilder<E> builder(first.Length() + second.Length());
  builder.Start();
  builder.Receive(first);
  builder.Receive(second);
  builder.End();
  return builder.Take();
}

template <class E>
AutoUString<E> ReplaceAllIn(UStringRef<E> text, UStringRef<E> pattern, UStringRef<E> replacement) {
  UStringBuilder<E> builder(256);
  builder.Start();
  if (text.Empty() || pattern.Empty()) {
    builder.Receive(text);
  } else {
    const auto* const end = text.begin + text.Length();
    const auto* rest = text.begin;
    for (;;) {
      const auto* match = FindText(UStringRef<E>(rest, end), pattern);
      builder.Receive(UStringRef<E>(rest, match));
      if (match == end) break;
      builder.Receive(replacement);
      rest = match + pattern.Length();
    }
  }
  builder.End();
  return builder.Take();
}

bool IsWhitespace(char c) noexcept { return WhitespaceSet().Contains(static_cast<unsigned char>(c)); }

}  // namespace

AutoUString<UTF8> Concatenate(UTF8Ref first, UTF8Ref second) { return ConcatenateTexts(first, second); }

AutoUString<UTF16> Concatenate(UStringRef<UTF16> first, UStringRef<UTF16> second) {
  return ConcatenateTexts(first, second);
}

AutoUString<UTF8> ReplaceAll(UTF8Ref text, UTF8Ref pattern, UTF8Ref replacement) {
  return ReplaceAllIn(text, pattern, replacement);
}

AutoUString<UTF16> ReplaceAll(UStringRef<UTF16> text, UStringRef<UTF16> pattern, UStringRef<UTF16> replacement) {
  return ReplaceAllIn(text, pattern, replacement);
}

std::vector<UTF8Ref> SplitText(UTF8Ref text, UTF8Ref separator, bool trim, bool keepEmpty) {
  std::vector<UTF8Ref> pieces;
  const char* const end = text.begin + text.Length();
  const char* start = text.begin;
  for (;;) {
    const char* pieceEnd = separator.Empty() ? end : FindText(UTF8Ref(start, end), separator);
    UTF8Ref piece(start, pieceEnd);
    if (trim) piece = TrimWhitespace(piece);
    if (keepEmpty || !piece.Empty()) pieces.push_back(piece);
    if (pieceEnd == end) break;
    start = pieceEnd + separator.Length();
  }
  return pieces;
}

TextHalves SplitAtFirst(UTF8Ref text, UTF8Ref separator) {
  if (text.Empty() || separator.Empty()) return {};
  const char* const end = text.begin + text.Length();
  const char* match = FindText(text, separator);
  if (match == end) return {};
  return {UTF8Ref(text.begin, match), UTF8Ref(match + separator.Length(), end)};
}

UTF8Ref TrimWhitespace(UTF8Ref text) noexcept {
  const char* begin = text.begin;
  const char* end = text.begin + text.Length();
  while (begin < end && IsWhitespace(*begin)) ++begin;
  while (begin < end && IsWhitespace(end[-1])) --end;
  return UTF8Ref(begin, end);
}

UTF8Ref TrimLeadingWhitespace(UTF8Ref text) noexcept {
  const char* begin = text.begin;
  const char* end = text.begin + text.Length();
  while (begin < end && IsWhitespace(*begin)) ++begin;
  return UTF8Ref(begin, end);
}

UTF8Ref TrimTrailingWhitespace(UTF8Ref text) noexcept {
  if (text.Empty()) return UTF8Ref();
  const char* end = text.end;
  while (text.begin < end && IsWhitespace(end[-1])) --end;
  return UTF8Ref(text.begin, end);
}

UTF8Ref MakeNullIfEmpty(UTF8Ref text) noexcept { return text.Empty() ? UTF8Ref() : text; }

bool ContainsByte(UTF8Ref text, std::uint8_t byte) noexcept { return ConstData::ContainsByte(text.AsData(), byte); }
