#include "Shared/Portable/Codecs/Base64Encoder.h"

#include "Shared/Portable/Text/TextExceptions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Base64Encoder, EncodesGroupsAndPadsTheLastOne) {
  const struct {
    std::string bytes;
    std::string_view text;
  } cases[] = {
      {"", ""},
      {"a", "YQ=="},
      {"ab", "YWI="},
      {"abc", "YWJj"},
      {"abcd", "YWJjZA=="},
      {"\xff\xfe\xfd", "//79"},
      {"\xfb\xef", "++8="},
      {std::string("\x00", 1), "AA=="},
  };
  for (const auto& c : cases) EXPECT_EQ(Base64EncodeText(ConstData(c.bytes)), c.text) << c.text;
}

TEST(Base64Encoder, NeverBreaksLines) {
  const std::string bytes(300, 'x');
  const std::string text = Base64EncodeText(ConstData(bytes));
  EXPECT_EQ(text.size(), 400u);
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
}

TEST(Base64Encoder, FinishWritesNothingWhenItsOutputIsTooShort) {
  const std::string_view bytes = "a";
  ConstData input(bytes);
  std::uint8_t buffer[4] = {};
  MutableData output(buffer, sizeof buffer);
  Base64Encoder encoder;
  encoder.Filter(input, output);
  ASSERT_EQ(output.begin - buffer, 1);

  MutableData tooShort(output.begin, 2);
  EXPECT_THROW(encoder.Finish(tooShort), DataOverflow);
  EXPECT_EQ(tooShort.begin, output.begin);
  EXPECT_FALSE(encoder.IsFinished());

  encoder.Finish(output);
  EXPECT_TRUE(encoder.IsFinished());
  EXPECT_EQ(std::string_view(reinterpret_cast<char*>(buffer), 4), "YQ==");
}

}  // namespace
