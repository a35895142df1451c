// Makes any text usable as a format string: braces and line breaks become
// reserved placeholders, so formatting the result with no arguments gives the
// text back. EscapedFormatText copies only when something needs escaping;
// otherwise it points at the given text, which must then outlive it.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

// Tab, LF, CR LF, a lone CR, "{" and "}" become {_tab}, {_lf}, {_crlf},
// {_cr}, {_obrace} and {_cbrace}; every other byte is copied.
AutoUString<UTF8> EscapeForFormat(UTF8Ref text);

class EscapedFormatText {
public:
  explicit EscapedFormatText(UTF8Ref text);
  // The range may point into this object.
  EscapedFormatText(const EscapedFormatText&) = delete;
  EscapedFormatText& operator=(const EscapedFormatText&) = delete;

  UTF8Ref Text() const noexcept { return text_; }
  // Empty when the given text needed no escaping.
  const AutoUString<UTF8>& Owned() const noexcept { return owned_; }

private:
  AutoUString<UTF8> owned_;
  UTF8Ref text_;
};
