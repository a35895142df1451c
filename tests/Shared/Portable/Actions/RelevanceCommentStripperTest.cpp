#include "Shared/Portable/Actions/RelevanceCommentStripper.h"

#include "Shared/Portable/Pipeline/StringReceiver.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

struct Case {
  std::string_view input;
  std::string_view stripped;
};

constexpr Case cases[] = {
    {"", ""},
    {"exists file \"a\"", "exists file \"a\""},
    // The spaces around a comment stay and the comment becomes one more.
    {"a /* note */ b", "a   b"},
    {"a/**/b", "a b"},
    {"/* only */", " "},
    {"a /* one */ b /* two */ c", "a   b   c"},
    {"a /* stars ** inside **/ b", "a   b"},
    {"a /* a slash / inside */ b", "a   b"},
    {"/*/ still open */x", " x"},
    // Markers inside a relevance string are text; a quote in a comment is not.
    {"\"/* kept */\"", "\"/* kept */\""},
    {"\"a\" & \"x /* y\" & \"*/\"", "\"a\" & \"x /* y\" & \"*/\""},
    {"a /* \" */ b", "a   b"},
    {"\"\" /*c*/ \"\"", "\"\"   \"\""},
    // No other slash or star means anything.
    {"a // b", "a // b"},
    {"10 / 2 * 3", "10 / 2 * 3"},
    {"a */ b", "a */ b"},
    {"//*c*/", "/ "},
    {"x /", "x /"},
    {"/", "/"},
    {"x */", "x */"},
};

constexpr std::string_view unterminated[] = {"/*", "a /* b", "a /* b *", "a /*/", "/**", "\"s\" /* \" */ /* \""};

std::string StripInPieces(const std::vector<std::string_view>& pieces) {
  std::string output;
  StringReceiver collector(output);
  RelevanceCommentStripper stripper(collector);
  stripper.Start();
  for (std::string_view piece : pieces) stripper.Receive(ConstData(piece));
  stripper.End();
  return output;
}

TEST(RelevanceCommentStripper, RemovesBlockCommentsAndKeepsStrings) {
  for (const Case& c : cases) {
    EXPECT_EQ(StripRelevanceComments(UTF8Ref(c.input)).View(), c.stripped) << testing::PrintToString(c.input);
  }
}

TEST(RelevanceCommentStripper, AnySplitOfTheTextGivesTheSameResult) {
  for (const Case& c : cases) {
    for (std::size_t cut = 0; cut <= c.input.size(); ++cut) {
      EXPECT_EQ(StripInPieces({c.input.substr(0, cut), c.input.substr(cut)}), c.stripped)
          << testing::PrintToString(c.input) << " cut at " << cut;
    }
    std::vector<std::string_view> bytes;
    for (std::size_t i = 0; i < c.input.size(); ++i) bytes.push_back(c.input.substr(i, 1));
    EXPECT_EQ(StripInPieces(bytes), c.stripped) << testing::PrintToString(c.input) << " byte by byte";
  }
}

TEST(RelevanceCommentStripper, AnOpenCommentAtTheEndRaises) {
  for (std::string_view text : unterminated) {
    EXPECT_THROW(StripRelevanceComments(UTF8Ref(text)), UnterminatedRelevanceComment) << text;
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
      EXPECT_THROW(StripInPieces({text.substr(0, cut), text.substr(cut)}), UnterminatedRelevanceComment)
          << text << " cut at " << cut;
    }
  }
}

TEST(RelevanceCommentStripper, StartBeginsAFreshText) {
  std::string output;
  StringReceiver collector(output);
  RelevanceCommentStripper stripper(collector);
  stripper.Start();
  stripper.Receive(ConstData(std::string_view("a /* left open")));
  EXPECT_THROW(stripper.End(), UnterminatedRelevanceComment);

  DataReceiver::ReceiveAll(stripper, ConstData(std::string_view("b */ c")));
  EXPECT_EQ(output, "b */ c");
  DataReceiver::ReceiveAll(stripper, ConstData(std::string_view("\"open string")));
  DataReceiver::ReceiveAll(stripper, ConstData(std::string_view("d /**/ e")));
  EXPECT_EQ(output, "d   e");
}

}  // namespace
