#include "Shared/Portable/Actions/ActionWordSplitter.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> AllWords(std::string_view text, bool keepQuotes) {
  UTF8Ref rest(text.data(), text.data() + text.size());
  std::vector<std::string> words;
  for (UTF8Ref word = NextActionWord(rest, keepQuotes); !word.Empty(); word = NextActionWord(rest, keepQuotes)) {
    words.emplace_back(word.View());
  }
  EXPECT_TRUE(rest.Empty()) << text;
  return words;
}

struct Case {
  std::string_view text;
  bool keepQuotes;
  std::vector<std::string> words;
};

TEST(ActionWordSplitterTest, SplitsWordsAndQuotes) {
  const Case cases[] = {
      {"", false, {}},
      {" \t\r\n ", false, {}},
      {"  now http://a/b c.exe", false, {"now", "http://a/b", "c.exe"}},
      {"a\bb\b", false, {"a", "b"}},
      {"\"a b\" c", false, {"a b", "c"}},
      {"\"a b\" c", true, {"\"a b\"", "c"}},
      // Without kept quotes a quote always ends a word and starts a quoted one.
      {"ab\"c d\"e", false, {"ab", "c d", "e"}},
      {"ab\"c d\"e", true, {"ab\"c", "d\"e"}},
      // An escaped quote stays inside a kept quoted word only.
      {"\"a\\\" b\" c", true, {"\"a\\\" b\"", "c"}},
      {"\"a\\\" b\" c", false, {"a\\", "b", " c"}},
      {"\"open to the end", false, {"open to the end"}},
      {"\"open to the end", true, {"\"open to the end"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AllWords(c.text, c.keepQuotes), c.words) << c.text << " keepQuotes=" << c.keepQuotes;
  }
}

TEST(ActionWordSplitterTest, EmptyQuotedWordReadsAsNoWord) {
  const std::string_view text = "\"\" next";
  UTF8Ref rest(text.data(), text.data() + text.size());
  EXPECT_TRUE(NextActionWord(rest, false).Empty());
  EXPECT_EQ(NextActionWord(rest, false).View(), "next");
}

}  // namespace
