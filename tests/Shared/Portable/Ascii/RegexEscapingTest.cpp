#include "Shared/Portable/Ascii/RegexEscaping.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

TEST(RegexEscaping, EscapesOpenersAndOperatorsOnly) {
  EXPECT_EQ(EscapeRegexText("a.b(c)"), "a\\.b\\(c\\)");
  EXPECT_EQ(EscapeRegexText(".[{()\\*+?|^$"), "\\.\\[\\{\\(\\)\\\\\\*\\+\\?\\|\\^\\$");
  EXPECT_EQ(EscapeRegexText("]}-/ plain"), "]}-/ plain");
  EXPECT_EQ(EscapeRegexText(""), "");
}

TEST(RegexEscaping, EscapedTextMatchesItselfLiterally) {
  const std::string literal = "1+1=2? (a|b) [x] {3} ^$ c:\\dir.*";
  const std::regex pattern(EscapeRegexText(literal));
  EXPECT_TRUE(std::regex_match(literal, pattern));
  EXPECT_FALSE(std::regex_match("11=2? (a|b) [x] {3} ^$ c:\\dir.*", pattern));
}

}  // namespace
