#include "Shared/Portable/Ascii/TextOperations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Strings(const std::vector<UTF8Ref>& pieces) {
  std::vector<std::string> result;
  for (UTF8Ref piece : pieces) result.push_back(piece.ToStdString());
  return result;
}

TEST(TextOperations, SplitText) {
  struct Case {
    std::string_view text, separator;
    bool trim, keepEmpty;
    std::vector<std::string> pieces;
  } cases[] = {
      {" a , , b ", ",", true, false, {"a", "b"}},
      {" a , , b ", ",", true, true, {"a", "", "b"}},
      {" a , , b ", ",", false, false, {" a ", " ", " b "}},
      {"a,", ",", false, true, {"a", ""}},
      {"a,", ",", false, false, {"a"}},
      {",a", ",", false, true, {"", "a"}},
      {"a::b:c", "::", false, false, {"a", "b:c"}},
      {" whole text ", "", false, false, {" whole text "}},
      {" whole text ", "", true, false, {"whole text"}},
      {"", ",", false, false, {}},
      {"", ",", false, true, {""}},
      {"\xc2\xa0x\t\r\n", ",", true, false, {"\xc2\xa0x"}},  // a non-breaking space is not whitespace
  };
  for (const auto& c : cases)
    EXPECT_EQ(Strings(SplitText(c.text, c.separator, c.trim, c.keepEmpty)), c.pieces)
        << "'" << c.text << "' at '" << c.separator << "' trim " << c.trim << " keep " << c.keepEmpty;
}

TEST(TextOperations, SplitPiecesPointIntoTheText) {
  const std::string text = "k = v";
  const auto pieces = SplitText(text, "=", true, true);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].begin, text.data());
  EXPECT_EQ(pieces[1].begin, text.data() + 4);
}

TEST(TextOperations, SplitAtFirst) {
  const std::string text = "key=value=x";
  const TextHalves halves = SplitAtFirst(text, "=");
  EXPECT_EQ(halves.before.View(), "key");
  EXPECT_EQ(halves.after.View(), "value=x");

  const TextHalves atEnd = SplitAtFirst("key=", "=");
  EXPECT_EQ(atEnd.before.View(), "key");
  EXPECT_TRUE(atEnd.after.Empty());

  for (const auto& [t, s] : {std::pair<UTF8Ref, UTF8Ref>{"key", "="}, {"", "="}, {"a=b", ""}}) {
    const TextHalves none = SplitAtFirst(t, s);
    EXPECT_EQ(none.before.begin, nullptr);
    EXPECT_EQ(none.before.end, nullptr);
    EXPECT_EQ(none.after.begin, nullptr);
    EXPECT_EQ(none.after.end, nullptr);
  }
}

TEST(TextOperations, ReplaceAll) {
  struct Case {
    std::string_view text, pattern, replacement, result;
  } cases[] = {
      {"aaa", "aa", "b", "ba"},   {"abcabc", "bc", "", "aa"}, {"abc", "x", "y", "abc"},
      {"abc", "", "y", "abc"},    {"", "a", "y", ""},         {"a.b.c", ".", "::", "a::b::c"},
      {"xx", "x", "xx", "xxxx"},  // replacements are not searched again
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReplaceAll(c.text, c.pattern, c.replacement).View(), c.result) << c.text;

  const std::string longText(300, 'a');
  EXPECT_EQ(ReplaceAll(longText, "a", "bc").Length(), 600u);

  EXPECT_EQ(ReplaceAll(u"a-b-c", u"-", u"\u00e9").View(), u"a\u00e9b\u00e9c");
}

TEST(TextOperations, ConcatenateAndJoin) {
  EXPECT_EQ(Concatenate("ab", "cd").View(), "abcd");
  EXPECT_EQ(Concatenate(UTF8Ref(), "cd").View(), "cd");
  EXPECT_EQ(Concatenate(u"ab", u"\u00e9").View(), u"ab\u00e9");

  const std::vector<std::string> strings = {"a", "", "c"};
  EXPECT_EQ(JoinText(strings, ", ").View(), "a, , c");
  EXPECT_EQ(JoinText(std::vector<UTF8Ref>{"one"}, "\r\n").View(), "one");
  std::vector<AutoUString<UTF8>> owned;
  owned.emplace_back(UTF8Ref("x"));
  owned.emplace_back(UTF8Ref("y"));
  EXPECT_EQ(JoinText(owned, "\r\n").View(), "x\r\ny");
  EXPECT_TRUE(JoinText(std::vector<UTF8Ref>{}, ",").Empty());
}

TEST(TextOperations, TrimAndNullRanges) {
  struct Case {
    std::string_view text, both, leading, trailing;
  } cases[] = {
      {" \t a b \r\n", "a b", "a b \r\n", " \t a b"},
      {"ab", "ab", "ab", "ab"},
      {" \n ", "", "", ""},
      {"\xc2\xa0" "a ", "\xc2\xa0" "a", "\xc2\xa0" "a ", "\xc2\xa0" "a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TrimWhitespace(c.text).View(), c.both) << c.text;
    EXPECT_EQ(TrimLeadingWhitespace(c.text).View(), c.leading) << c.text;
    EXPECT_EQ(TrimTrailingWhitespace(c.text).View(), c.trailing) << c.text;
  }
  const std::string empty;
  EXPECT_EQ(TrimTrailingWhitespace(UTF8Ref(empty)).begin, nullptr);
  EXPECT_EQ(MakeNullIfEmpty(UTF8Ref(empty)).begin, nullptr);
  const std::string text = "x";
  EXPECT_EQ(MakeNullIfEmpty(text).begin, text.data());

  EXPECT_TRUE(ContainsByte("a\xff", 0xff));
  EXPECT_FALSE(ContainsByte("abc", 'd'));
  EXPECT_FALSE(ContainsByte(UTF8Ref(), 'a'));
}

}  // namespace
