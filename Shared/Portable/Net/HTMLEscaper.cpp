#include "Shared/Portable/Net/HTMLEscaper.h"

#include "Shared/Portable/Text/UStringBuilder.h"

namespace {

// The entity that stands for the byte under the options, or an empty range
// when the byte passes unchanged.
UTF8Ref Replacement(char c, std::uint32_t options) noexcept {
  switch (c) {
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    case '\0':
      return "&#00;";
    case '&':
      return (options & HTMLKeepAmpersands) ? UTF8Ref() : UTF8Ref("&amp;");
    case ' ':
      return (options & HTMLEscapeSpaces) ? UTF8Ref("&nbsp;") : UTF8Ref();
    case '\n':
      return (options & HTMLEscapeLineFeeds) ? UTF8Ref("\n<br />") : UTF8Ref();
    default:
      return UTF8Ref();
  }
}

}  // namespace

void HTMLEscaper::Receive(UTF8Ref text) {
  const char* run = text.begin;
  for (const char* p = text.begin; p < text.end; ++p) {
    const UTF8Ref replacement = Replacement(*p, options_);
    if (replacement.Empty()) continue;
    if (run < p) Next().Receive(UTF8Ref(run, p));
    Next().Receive(replacement);
    run = p + 1;
  }
  if (run < text.end) Next().Receive(UTF8Ref(run, text.end));
}

AutoUString<UTF8> HTMLEscapeText(UTF8Ref text, std::uint32_t options) {
  UStringBuilder<UTF8> builder(text.Length());
  HTMLEscaper escaper(builder, options);
  escaper.Start();
  escaper.Receive(text);
  escaper.End();
  return builder.Take();
}
