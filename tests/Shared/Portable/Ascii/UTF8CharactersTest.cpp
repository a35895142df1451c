#include "Shared/Portable/Ascii/UTF8Characters.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(UTF8Characters, CountByLeadBytes) {
  struct Case {
    std::string_view text;
    std::size_t characters;
  } cases[] = {
      {"", 0},
      {"\x41\xc3\xa9\xe2\x82\xac", 3},
      {"\xf0\x9f\x98\x80x", 2},
      {"\x80\x80", 1},  // a stray continuation byte is taken as a two-byte lead
      {"a\xe2", 2},     // a cut last character still counts
  };
  for (const auto& c : cases) EXPECT_EQ(CountUTF8Characters(c.text), c.characters) << c.text;
}

TEST(UTF8Characters, ByteOffsetOfCharacter) {
  const std::string_view text = "\x41\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80";
  struct Case {
    std::size_t count, offset;
  } cases[] = {{0, 0}, {1, 1}, {2, 3}, {3, 6}, {4, 10}, {5, 10}, {std::numeric_limits<std::size_t>::max(), 10}};
  for (const auto& c : cases) EXPECT_EQ(UTF8ByteOffsetOfCharacter(text, c.count), c.offset) << c.count;

  // A cut last character ends at the text's end, never beyond it.
  EXPECT_EQ(UTF8ByteOffsetOfCharacter("a\xe2\x82", 2), 3u);
  EXPECT_EQ(UTF8ByteOffsetOfCharacter(UTF8Ref(), 1), 0u);
}

}  // namespace
