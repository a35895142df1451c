#include "Shared/Portable/Codecs/Base64Decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string AsString(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(Base64Decoder, SkipsBytesOutsideTheAlphabetAndDropsLeftOverBits) {
  const struct {
    std::string_view text;
    std::string bytes;
  } cases[] = {
      {"YWJj", "abc"},
      {"YW Jj\r\n", "abc"},
      {"YQ==", "a"},
      {"YQ", "a"},
      {"YWI=", "ab"},
      {"YWJjZA==", "abcd"},
      {"//79", "\xff\xfe\xfd"},
      {"++8=", "\xfb\xef"},
      {"Y", ""},
      {"=YQ=-=_", "a"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(AsString(Base64DecodeBytes(c.text)), c.bytes) << c.text;
}

TEST(Base64Decoder, StopsWhenTheOutputIsFull) {
  const std::string_view text = "YWJj";
  ConstData input(text);
  std::uint8_t buffer[3];
  MutableData output(buffer, 1);
  Base64Decoder decoder;
  decoder.Filter(input, output);
  EXPECT_TRUE(output.Empty());
  EXPECT_EQ(buffer[0], 'a');

  output = MutableData(buffer + 1, 2);
  decoder.Filter(input, output);
  EXPECT_TRUE(input.Empty());
  EXPECT_EQ(std::string_view(reinterpret_cast<char*>(buffer), 3), "abc");
}

}  // namespace
