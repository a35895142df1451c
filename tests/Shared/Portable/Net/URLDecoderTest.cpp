#include "Shared/Portable/Net/URLDecoder.h"

#include "tests/Shared/Portable/Net/RunFilterInChunks.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

const struct DecodingCase {
  std::string_view text;
  std::string_view finished;    // URLDecode
  std::string_view unfinished;  // URLDecodeText
} DecodingCases[] = {
    {"%41%4a%4A+b", "AJJ+b", "AJJ+b"},
    {"50%", "50%", "50"},
    {"50%x", "50%x", "50%x"},
    {"ab%4", "ab%4", "ab"},
    {"%", "%", ""},
    {"%%", "%%", "%"},
    {"%zz", "%zz", "%zz"},
    {"%4g", "%4g", "%4g"},
    {"%%41", "%A", "%A"},
    {"a%4%41", "a%4A", "a%4A"},
    {"%2f%2F", "//", "//"},
    {"%e2%82%AC", "\xe2\x82\xac", "\xe2\x82\xac"},
    {"%00", std::string_view("\0", 1), std::string_view("\0", 1)},
    {"a+b c", "a+b c", "a+b c"},
    {"", "", ""},
};

TEST(URLDecoder, DecodesEscapesAndPassesMalformedOnesThrough) {
  for (const auto& c : DecodingCases) {
    EXPECT_EQ(URLDecode(c.text).View(), c.finished) << c.text;
    EXPECT_EQ(URLDecodeText(c.text).View(), c.unfinished) << c.text;
  }
}

TEST(URLDecoder, GivesTheSameBytesHoweverInputAndOutputAreCut) {
  for (const auto& c : DecodingCases)
    for (const std::size_t chunk : {1, 2, 64})
      for (std::size_t split = 0; split <= c.text.size(); ++split) {
        URLDecoder decoder;
        EXPECT_EQ(RunFilterInChunks(decoder, c.text, split, chunk), c.finished)
            << c.text << " split " << split << " chunk " << chunk;
      }
}

TEST(URLDecoder, KeepsAnOpenEscapeUntilItsNextByteArrives) {
  URLDecoder decoder;
  std::uint8_t buffer[4] = {};
  MutableData output(buffer, sizeof buffer);
  ConstData first(std::string_view("%4"));
  decoder.Filter(first, output);
  EXPECT_TRUE(first.Empty());
  EXPECT_EQ(output.begin, buffer);
  EXPECT_FALSE(decoder.IsFinished());

  ConstData second(std::string_view("1"));
  decoder.Filter(second, output);
  EXPECT_TRUE(decoder.IsFinished());
  EXPECT_EQ(std::string_view(reinterpret_cast<char*>(buffer), static_cast<std::size_t>(output.begin - buffer)), "A");
}

TEST(URLDecodedLength, CountsWhatURLDecodeWrites) {
  EXPECT_EQ(URLDecodedLength(std::string_view("%41b%4")), 4u);
  EXPECT_EQ(URLDecodedLength(std::string_view("%")), 1u);
  for (const auto& c : DecodingCases) EXPECT_EQ(URLDecodedLength(c.text), c.finished.size()) << c.text;
}

TEST(URLDecodeInto, FillsTheCallersRangeAndFinishesWhenRoomRemains) {
  char buffer[8] = {};
  MutableData roomy(buffer, sizeof buffer);
  URLDecodeInto(std::string_view("a%41%4"), roomy);
  EXPECT_EQ(std::string_view(buffer, static_cast<std::size_t>(roomy.begin - reinterpret_cast<std::uint8_t*>(buffer))),
            "aA%4");

  MutableData tight(buffer, 2);
  URLDecodeInto(std::string_view("%41%42%43"), tight);
  EXPECT_TRUE(tight.Empty());
  EXPECT_EQ(std::string_view(buffer, 2), "AB");
}

}  // namespace
