#include "Shared/Portable/Ascii/CaseFolding.h"

#include <gtest/gtest.h>

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(CaseFolding, CompareIgnoringCase) {
  struct Case {
    std::string_view a, b;
    int sign;
  } cases[] = {
      {"ABC", "abd", -1},        {"abc", "AB", 1},           {"Ab", "aB", 0},   {"", "", 0},
      {"", "a", -1},             {"\xc4", "\xe4", -1},       {"\xc4", "\xc4", 0},
      {"[", "a", -1},  // '[' (0x5B) is below 'a' but above 'A': the lowered byte decides
      {"Z", "a", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sign(CompareIgnoringCase(c.a, c.b)), c.sign) << c.a << " vs " << c.b;
    EXPECT_EQ(Sign(CompareIgnoringCase(c.b, c.a)), -c.sign) << c.b << " vs " << c.a;
    EXPECT_EQ(EqualsIgnoringCase(c.a, c.b), c.sign == 0) << c.a << " vs " << c.b;
  }
  EXPECT_FALSE(EqualsIgnoringCase("ab", "ABC"));
  EXPECT_TRUE(EqualsIgnoringCase(UTF8Ref(), ""));
}

TEST(CaseFolding, CopiesChangeOnlyAsciiLetters) {
  const std::string text = "Hello, W\xc3\x96rld_[@`{]";
  EXPECT_EQ(LowerCasedCopy(text), "hello, w\xc3\x96rld_[@`{]");
  EXPECT_EQ(UpperCasedCopy(text), "HELLO, W\xc3\x96RLD_[@`{]");
  for (unsigned c = 0x80; c < 256; ++c) {
    EXPECT_EQ(LowerCaseTable()[c], c);
    EXPECT_EQ(UpperCaseTable()[c], c);
  }
}

}  // namespace
