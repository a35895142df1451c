#include "Shared/Portable/Actions/ActionWordSplitter.h"

namespace {

// A backspace ends a word, so it is passed over before the next one too;
// otherwise the words after it would be lost.
bool IsSeparator(char c) noexcept { return c == ' ' || c == '\t' || c == '\b' || c == '\n' || c == '\r'; }

}  // namespace

UTF8Ref NextActionWord(UTF8Ref& text, bool keepQuotes) noexcept {
  const char* p = text.begin;
  const char* const end = text.begin + text.Length();
  while (p < end && IsSeparator(*p)) ++p;
  if (p == end) {
    text = UTF8Ref(end, end);
    return UTF8Ref();
  }
  if (*p == '"') {
    const char* q = p + 1;
    while (q < end && *q != '"') {
      q += (keepQuotes && *q == '\\' && q + 1 < end && q[1] == '"') ? 2 : 1;
    }
    // An unclosed quote runs to the end of the text.
    const char* const after = q < end ? q + 1 : end;
    text = UTF8Ref(after, end);
    return keepQuotes ? UTF8Ref(p, after) : UTF8Ref(p + 1, q);
  }
  const char* q = p;
  while (q < end && !IsSeparator(*q) && (keepQuotes || *q != '"')) ++q;
  text = UTF8Ref(q, end);
  return UTF8Ref(p, q);
}
