#include "Shared/Portable/Codecs/HexEncoder.h"

#include "Shared/Portable/Text/TextExceptions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HexEncoder, WritesTwoLowerCaseDigitsPerByte) {
  const std::string bytes("\x00\x7e\xc3", 3);
  EXPECT_EQ(HexEncodeBytes(ConstData(bytes)), "007ec3");
  EXPECT_EQ(HexEncodeText(ConstData(bytes)).View(), "007ec3");
  EXPECT_EQ(HexEncodeBytes(ConstData()), "");
}

TEST(HexEncoder, KeepsTheSecondDigitOfAByteCutByTheOutput) {
  const std::string bytes("\x00\x7e\xc3", 3);
  ConstData input(bytes);
  std::uint8_t buffer[6] = {};
  MutableData output(buffer, 5);
  HexEncoder encoder;

  encoder.Filter(input, output);
  EXPECT_TRUE(input.Empty());
  EXPECT_TRUE(output.Empty());
  EXPECT_EQ(std::string_view(reinterpret_cast<char*>(buffer), 5), "007ec");
  EXPECT_FALSE(encoder.IsFinished());

  MutableData full(buffer + 5, buffer + 5);
  EXPECT_THROW(encoder.Finish(full), DataOverflow);

  MutableData last(buffer + 5, 1);
  encoder.Finish(last);
  EXPECT_TRUE(last.Empty());
  EXPECT_EQ(buffer[5], '3');
  EXPECT_TRUE(encoder.IsFinished());
}

TEST(HexEncoder, APendingDigitSurvivesAFilterCallWithoutRoom) {
  const std::string bytes("\xab\xcd", 2);
  ConstData input(bytes);
  std::uint8_t buffer[4] = {};
  HexEncoder encoder;

  MutableData one(buffer, 1);
  encoder.Filter(input, one);
  MutableData none(buffer + 1, buffer + 1);
  encoder.Filter(input, none);
  MutableData rest(buffer + 1, 3);
  encoder.Filter(input, rest);

  EXPECT_TRUE(input.Empty());
  EXPECT_TRUE(encoder.IsFinished());
  EXPECT_EQ(std::string_view(reinterpret_cast<char*>(buffer), 4), "abcd");
}

}  // namespace
