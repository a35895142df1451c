// Passes text on with the characters that HTML would read as markup replaced
// by entities; the option bits below add spaces and line breaks. Apostrophes
// are never escaped, so a value written into an attribute must be quoted with
// double quotes. Bytes of 0x80 and above pass unchanged: UTF-8 stays UTF-8.
#pragma once

#include "Shared/Portable/Text/EscapingTextReceiver.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>

// Option bits of HTMLEscaper and HTMLEscapeText.
enum HTMLEscapeOption : std::uint32_t {
  HTMLEscapeSpaces = 2,      // each space becomes "&nbsp;"
  HTMLEscapeLineFeeds = 4,   // each line feed is followed by "<br />"
  HTMLKeepAmpersands = 8,    // "&" passes unchanged: the text already holds entities
};

class HTMLEscaper : public EscapingTextReceiver {
public:
  HTMLEscaper(UTextReceiver<UTF8>& next, std::uint32_t options) noexcept
      : EscapingTextReceiver(next), options_(options) {}

  // Runs of unchanged bytes go on as slices of the received text.
  void Receive(UTF8Ref text) override;

private:
  std::uint32_t options_;
};

AutoUString<UTF8> HTMLEscapeText(UTF8Ref text, std::uint32_t options);
