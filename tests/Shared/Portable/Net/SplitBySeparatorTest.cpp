#include "Shared/Portable/Net/SplitBySeparator.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(SplitBySeparator, CutsTrimsAndKeepsPiecesAsAsked) {
  using Pieces = std::vector<std::string>;
  const struct {
    std::string_view text;
    std::string_view separator;
    bool trim;
    bool keepEmpty;
    Pieces pieces;
  } cases[] = {
      {"a, ,b", ",", true, false, {"a", "b"}},
      {"a, ,b", ",", true, true, {"a", "", "b"}},
      {"a, ,b", ",", false, false, {"a", " ", "b"}},
      {"a,,b,", ",", false, true, {"a", "", "b", ""}},
      {"a--b", "--", false, false, {"a", "b"}},
      // Separator empty or longer than the text: the whole text, kept even
      // when empty.
      {" x ", "", true, false, {"x"}},
      {"  ", ",,,", true, false, {""}},
      {"", ",", false, false, {""}},
      {"ab", "abc", false, false, {"ab"}},
      // Bytes of 0x80 and above are never trimmed.
      {"\xc2\xa0x", ",", true, false, {"\xc2\xa0x"}},
  };
  for (const auto& c : cases) {
    Pieces pieces;
    for (UTF8Ref piece : SplitBySeparator(c.text, c.separator, c.trim, c.keepEmpty))
      pieces.push_back(piece.ToStdString());
    EXPECT_EQ(pieces, c.pieces) << c.text << " | " << c.separator;
  }
}

}  // namespace
