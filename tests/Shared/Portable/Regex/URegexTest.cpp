#include "Shared/Portable/Regex/URegex.h"

#include "Shared/Portable/Charsets/TextEncodings.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

class URegexTest : public ::testing::TestWithParam<const char*> {
protected:
  void SetUp() override { SetDeploymentTextEncodings(UTF8Ref(std::string_view(GetParam()))); }
};

// The behaviour that does not depend on the content character set.
TEST_P(URegexTest, MatchesTheWholeSubjectOnly) {
  const struct {
    const char* pattern;
    const char* subject;
    bool matches;
  } cases[] = {
      {"a.c", "abc", true},   {"a.c", "xabc", false},    {"a.c", "abcx", false},
      {"", "", true},         {"[a-z]+\\d*", "ab12", true}, {"(?i)ABC", "abc", true},
      {"a|ab", "ab", true},  // alternatives are retried until the whole subject matches
  };
  for (const auto& c : cases) {
    URegex regex{UTF8Ref(std::string_view(c.pattern))};
    EXPECT_EQ(regex.Matches(UTF8Ref(std::string_view(c.subject))), c.matches) << c.pattern << " " << c.subject;
  }
}

TEST_P(URegexTest, GroupsOfTheLastMatch) {
  URegex regex(UTF8Ref("(\\w+)@(\\w+)(x)?"));
  ASSERT_TRUE(regex.Matches(UTF8Ref("user@host")));
  EXPECT_EQ(regex.Group(0).View(), "user@host");
  EXPECT_EQ(regex.Group(1).View(), "user");
  EXPECT_EQ(regex.Group(2).View(), "host");
  EXPECT_EQ(regex.Group(3).View(), "");    // a group that took no part
  EXPECT_EQ(regex.Group(4).View(), "");    // beyond the expression's groups
  EXPECT_EQ(regex.Group(static_cast<std::size_t>(-1)).View(), "");

  ASSERT_TRUE(regex.Matches(UTF8Ref("a@b")));
  EXPECT_EQ(regex.Group(1).View(), "a");
}

TEST_P(URegexTest, GroupBeforeOrAfterAFailedMatchIsRefused) {
  URegex regex(UTF8Ref("abc"));
  EXPECT_THROW(regex.Group(0), URegexNotInitializedError);
  ASSERT_TRUE(regex.Matches(UTF8Ref("abc")));
  EXPECT_EQ(regex.Group(0).View(), "abc");  // a pattern without groups still has the whole match
  EXPECT_FALSE(regex.Matches(UTF8Ref("abd")));
  EXPECT_THROW(regex.Group(0), URegexNotInitializedError);
}

TEST_P(URegexTest, BadPatternIsRefused) {
  for (const char* pattern : {"(abc", "a{2,1}", "[z-a]", "*a"})
    EXPECT_THROW(URegex{UTF8Ref(std::string_view(pattern))}, URegexBadPattern) << pattern;
}

TEST_P(URegexTest, CatastrophicBacktrackingFailsInsteadOfHanging) {
  URegex regex(UTF8Ref("(a+)+b"));
  const std::string subject(64, 'a');
  EXPECT_THROW(regex.Matches(UTF8Ref(subject)), URegexTooComplex);
  EXPECT_THROW(regex.Group(0), URegexNotInitializedError);
  // The object stays usable.
  EXPECT_TRUE(regex.Matches(UTF8Ref("aab")));
}

TEST_P(URegexTest, NonASCIICharactersComeBackAsUTF8) {
  URegex regex(UTF8Ref("caf(\u00e9)-(.*)"));
  ASSERT_TRUE(regex.Matches(UTF8Ref("caf\u00e9-na\u00efve")));
  EXPECT_EQ(regex.Group(1).View(), "\u00e9");
  EXPECT_EQ(regex.Group(2).View(), "na\u00efve");
}

INSTANTIATE_TEST_SUITE_P(ContentSets, URegexTest, ::testing::Values("windows-1252", "UTF-8"));

TEST(URegex, SingleByteContentSetMatchesOneCharacterPerDotAndSubstitutesTheRest) {
  SetDeploymentTextEncodings(UTF8Ref("windows-1252"));
  URegex dot(UTF8Ref("a.c"));
  EXPECT_TRUE(dot.Matches(UTF8Ref("a\u00e9c")));
  // U+4E2D is not in windows-1252: it is matched as "?".
  URegex question(UTF8Ref("x(\\?)y"));
  ASSERT_TRUE(question.Matches(UTF8Ref("x\u4e2dy")));
  EXPECT_EQ(question.Group(1).View(), "?");
}

TEST(URegex, UTF8ContentSetMatchesBytes) {
  SetDeploymentTextEncodings(UTF8Ref("UTF-8"));
  URegex regex(UTF8Ref("x(.+)y"));
  ASSERT_TRUE(regex.Matches(UTF8Ref("x\u4e2dy")));
  EXPECT_EQ(regex.Group(1).View(), "\u4e2d");
}

}  // namespace
