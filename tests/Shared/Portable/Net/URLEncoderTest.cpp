#include "Shared/Portable/Net/URLEncoder.h"

#include "tests/Shared/Portable/Net/RunFilterInChunks.h"
#include "Shared/Portable/Net/URLCharacterSets.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

TEST(URLEncoder, EscapesEveryByteOutsideTheSetInLowerCaseHex) {
  const struct {
    std::string_view text;
    const CharacterClass& set;
    std::string_view encoded;
  } cases[] = {
      {"a b/c~%", URLPathSegmentSet(), "a%20b%2fc~%"},
      {"a b/c~%", URLUnreservedSet(), "a%20b%2fc~%25"},
      {"\xe2\x82\xac", URLPrintableSet(), "%e2%82%ac"},
      {"\xe2\x82\xac", URLQuerySet(), "%e2%82%ac"},
      {"a:b@c", URLFirstSegmentSet(), "a%3ab@c"},
      {"a:b@c", URLPathSegmentSet(), "a:b@c"},
      {"/p?q", URLQuerySet(), "/p?q"},
      {"a b&c=d+e?f;g/h", URLQueryValueSet(), "a b%26c%3dd%2be%3ff%3bg/h"},
      {"100% \"x\"\n\x7f", URLPrintableSet(), "100%25 \"x\"%0a%7f"},
      {std::string_view("\x00\xff", 2), URLUnreservedSet(), "%00%ff"},
      {"", URLUnreservedSet(), ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(URLEncode(c.text, c.set).View(), c.encoded) << c.text;
    EXPECT_EQ(URLEncodeToStdString(c.text, c.set), c.encoded) << c.text;
  }
}

TEST(URLEncoder, GivesTheSameTextHoweverInputAndOutputAreCut) {
  const std::string_view text = "a b/\xc3\xa9~%";
  const std::string expected = "a%20b%2f%c3%a9~%25";
  for (const std::size_t chunk : {1, 2, 3, 64})
    for (std::size_t split = 0; split <= text.size(); ++split) {
      URLEncoder encoder(URLUnreservedSet());
      EXPECT_EQ(RunFilterInChunks(encoder, text, split, chunk), expected) << "split " << split << " chunk " << chunk;
      EXPECT_TRUE(encoder.IsFinished());
    }
}

TEST(URLEncoder, FinishWritesTheDigitsAFullOutputHeldBack) {
  const std::string_view text = " ";
  ConstData input(text);
  std::uint8_t buffer[3] = {};
  MutableData output(buffer, 2);
  URLEncoder encoder(URLUnreservedSet());
  encoder.Filter(input, output);
  EXPECT_TRUE(input.Empty());
  EXPECT_FALSE(encoder.IsFinished());

  MutableData last(buffer + 2, 1);
  encoder.Finish(last);
  EXPECT_TRUE(encoder.IsFinished());
  EXPECT_EQ(std::string_view(reinterpret_cast<char*>(buffer), 3), "%20");
}

TEST(IsURLEncodedWithin, AcceptsOnlyMembersAndPercent) {
  const struct {
    std::string_view text;
    bool within;
  } cases[] = {
      {"a%2fb", true}, {"a/b", false}, {"", true}, {"%%", true}, {"a\xc3\xa9", false}, {"a b", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsURLEncodedWithin(c.text, URLUnreservedSet()), c.within) << c.text;
}

}  // namespace
