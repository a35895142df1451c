#include "Shared/Portable/Formatting/FormatStringScanner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Pieces as text: literals as they are, placeholders as <name>.
std::string Pieces(std::string_view format) {
  std::string out;
  FormatStringScanner scanner{UTF8Ref(format)};
  while (scanner.Next()) {
    const FormatPiece& p = scanner.Piece();
    out += p.isPlaceholder ? "<" + p.text.ToStdString() + ">" : "[" + p.text.ToStdString() + "]";
  }
  EXPECT_FALSE(scanner.Next()) << "the end stays the end";
  return out;
}

TEST(FormatStringScanner, SplitsLiteralsAndPlaceholders) {
  struct Case {
    std::string_view format, pieces;
  } cases[] = {
      {"", ""},
      {"abc", "[abc]"},
      {"{a}", "<a>"},
      {"x{a}y{b}", "[x]<a>[y]<b>"},
      {"a}b", "[a}b]"},
      {"{}{{x}}", "<><{x>[}]"},
  };
  for (const auto& c : cases) EXPECT_EQ(Pieces(c.format), c.pieces) << c.format;
}

TEST(FormatStringScanner, UnclosedBraceFailsWhenReached) {
  FormatStringScanner scanner{UTF8Ref("ok {open")};
  ASSERT_TRUE(scanner.Next());
  EXPECT_EQ(scanner.Piece().text.View(), "ok ");
  EXPECT_THROW(scanner.Next(), BadFormatStringError);
}

}  // namespace
