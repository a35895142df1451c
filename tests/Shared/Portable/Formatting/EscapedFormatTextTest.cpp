#include "Shared/Portable/Formatting/EscapedFormatText.h"
#include "Shared/Portable/Formatting/FormatUString.h"

#include <gtest/gtest.h>

namespace {

TEST(EscapeForFormat, EscapesBracesAndLineBreaksAndRoundTrips) {
  struct Case {
    std::string_view text, escaped;
  } cases[] = {
      {"a{b}\r\nc\rd", "a{_obrace}b{_cbrace}{_crlf}c{_cr}d"},
      {"", ""},
      {"plain text", "plain text"},
      {"\t\n", "{_tab}{_lf}"},
      {"\n\r", "{_lf}{_cr}"},
      {"\r\r\n", "{_cr}{_crlf}"},
      {"}{", "{_cbrace}{_obrace}"},
      {"{x}", "{_obrace}x{_cbrace}"},
      {"caf\xc3\xa9\r", "caf\xc3\xa9{_cr}"},
  };
  for (const auto& c : cases) {
    const auto escaped = EscapeForFormat(c.text);
    EXPECT_EQ(escaped.View(), c.escaped);
    EXPECT_EQ(FormatUString(escaped).View(), c.text);
  }
}

TEST(EscapedFormatText, CopiesOnlyWhenSomethingNeedsEscaping) {
  const std::string_view plain = "no special characters";
  EscapedFormatText asIs(plain);
  EXPECT_EQ(asIs.Text().begin, plain.data());
  EXPECT_EQ(asIs.Text().Length(), plain.size());
  EXPECT_TRUE(asIs.Owned().Empty());

  const std::string_view special = "line\nbreak {x}";
  EscapedFormatText escaped(special);
  EXPECT_EQ(escaped.Text().View(), "line{_lf}break {_obrace}x{_cbrace}");
  EXPECT_EQ(escaped.Text().begin, escaped.Owned().Begin());
  EXPECT_EQ(FormatUString(escaped.Text()).View(), special);
}

}  // namespace
