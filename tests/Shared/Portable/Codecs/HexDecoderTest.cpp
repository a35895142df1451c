#include "Shared/Portable/Codecs/HexDecoder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HexDecoder, DecodesDigitsOfEitherCase) {
  const struct {
    std::string_view text;
    std::string bytes;
  } cases[] = {
      {"007EC3", std::string("\x00\x7e\xc3", 3)},
      {"007ec3", std::string("\x00\x7e\xc3", 3)},
      {"fF0a9B", "\xff\x0a\x9b"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(HexDecodeBytes(c.text), c.bytes) << c.text;
}

TEST(HexDecoder, RejectsAnythingButPairsOfDigits) {
  for (std::string_view text : {"007", "0", "00 7e", "0g", "g0", "00\r\n", "0x10", "-1"})
    EXPECT_THROW(HexDecodeBytes(text), InvalidHexDigit) << text;
}

TEST(HexDecoder, AnOddDigitIsReportedByFinishNotByFilter) {
  const std::string_view text = "007";
  ConstData input(text);
  std::uint8_t buffer[4];
  MutableData output(buffer, sizeof buffer);
  HexDecoder decoder;
  decoder.Filter(input, output);
  EXPECT_TRUE(input.Empty());
  EXPECT_EQ(output.begin - buffer, 1);
  EXPECT_FALSE(decoder.IsFinished());
  EXPECT_THROW(decoder.Finish(output), InvalidHexDigit);
}

TEST(HexDecoder, ABadByteIsReportedWhereItStands) {
  const std::string_view text = "00 7e";
  ConstData input(text);
  std::uint8_t buffer[4];
  MutableData output(buffer, sizeof buffer);
  HexDecoder decoder;
  EXPECT_THROW(decoder.Filter(input, output), InvalidHexDigit);
  EXPECT_EQ(input.begin, reinterpret_cast<const std::uint8_t*>(text.data()) + 3);
  EXPECT_EQ(output.begin - buffer, 1);
  EXPECT_EQ(buffer[0], 0);
}

}  // namespace
