#include "Shared/Portable/Numbers/IntegerText.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

std::string Text(const IntegerText& text) { return text.GetText().ToStdString(); }

TEST(IntegerText, FormatsEveryWidthInItsBase) {
  EXPECT_EQ(Text(IntegerText(std::uint8_t{255}, 16)), "ff");
  EXPECT_EQ(Text(IntegerText(std::uint32_t{0}, 10)), "0");
  EXPECT_EQ(Text(IntegerText(std::uint32_t{5}, 2)), "101");
  EXPECT_EQ(Text(IntegerText(std::uint64_t{35}, 36)), "z");
  EXPECT_EQ(Text(IntegerText(std::numeric_limits<std::uint64_t>::max(), 2)), std::string(64, '1'));
  EXPECT_EQ(Text(IntegerText(std::int64_t{42})), "42") << "a positive value shows no sign";
  EXPECT_EQ(Text(IntegerText(std::numeric_limits<std::int64_t>::min(), 10)), "-9223372036854775808");
  EXPECT_EQ(IntegerText(std::uint32_t{7}).GetOwnedText().ToStdString(), "7");
}

TEST(IntegerText, PaddingCountsDigitsOnly) {
  IntegerText negative(std::int64_t{-7});
  negative.PadWithZeros(4);
  EXPECT_EQ(Text(negative), "-0007");

  IntegerText wide(std::uint32_t{12345});
  wide.PadWithZeros(3);
  EXPECT_EQ(Text(wide), "12345");

  IntegerText huge(std::uint32_t{1});
  huge.PadWithZeros(1000);
  EXPECT_EQ(Text(huge).size(), 75u) << "padding stops at the buffer";
}

TEST(IntegerText, ABaseOutsideTwoToThirtySixIsRefused) {
  EXPECT_THROW(IntegerText(std::uint32_t{1}, 1), RequirementFailure);
  EXPECT_THROW(IntegerText(std::uint32_t{1}, 37), RequirementFailure);
}

}  // namespace
