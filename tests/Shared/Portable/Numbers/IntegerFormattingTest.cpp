#include "Shared/Portable/Numbers/IntegerFormatting.h"

#include "Shared/Portable/Text/TextExceptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

TEST(IntegerFormatting, DigitsPaddingSignsAndLimits) {
  struct Case {
    std::string actual;
    std::string expected;
  } cases[] = {
      {std::string(FormatDecimalU32(7, 3).View()), "007"},
      {std::string(FormatDecimalU32(0, 1).View()), "0"},
      {std::string(FormatDecimalU32(0, 0).View()), ""},
      {std::string(FormatDecimalU32(1234, 2).View()), "1234"},
      {std::string(FormatDecimalU32(4294967295u, 10).View()), "4294967295"},
      {std::string(FormatDecimalU64(18446744073709551615u, 1).View()), "18446744073709551615"},
      {std::string(FormatDecimalU64(5, 20).View()), "00000000000000000005"},
      {std::string(FormatDecimalI64(-5, 3).View()), "-005"},
      {std::string(FormatDecimalI64(0, 1).View()), "0"},
      {std::string(FormatDecimalI64(std::numeric_limits<std::int64_t>::min(), 1).View()), "-9223372036854775808"},
      {std::string(FormatDecimalI64(std::numeric_limits<std::int64_t>::max(), 1).View()), "9223372036854775807"},
      {std::string(FormatDecimalI64(1, 21).View()), "000000000000000000001"},
      {std::string(FormatDecimalI32(std::numeric_limits<std::int32_t>::min(), 1).View()), "-2147483648"},
      {std::string(FormatDecimalI32(42, 0).View()), "42"},
      {std::string(FormatHexU32(255, 4).View()), "00ff"},
      {std::string(FormatHexU32(0xABCDEF01u, 1).View()), "abcdef01"},
      {std::string(FormatHexU32(0, 0).View()), ""},
      {std::string(FormatHexU64(0xFFFFFFFFFFFFFFFFu, 1).View()), "ffffffffffffffff"},
      {std::string(FormatHexU64(0x1F, 16).View()), "000000000000001f"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(IntegerFormatting, MinimumBeyondCapacityRaises) {
  EXPECT_THROW(FormatDecimalU32(1, 11), ConstDataCapacityExceeded);
  EXPECT_THROW(FormatDecimalU64(1, 21), ConstDataCapacityExceeded);
  EXPECT_THROW(FormatDecimalI32(1, 12), ConstDataCapacityExceeded);
  EXPECT_THROW(FormatHexU32(0, 9), ConstDataCapacityExceeded);
  EXPECT_THROW(FormatHexU64(0, 17), ConstDataCapacityExceeded);
  // The sign needs room of its own.
  EXPECT_THROW(FormatDecimalI64(-1, 21), ConstDataCapacityExceeded);
}

TEST(IntegerFormatting, OwnedDecimalTexts) {
  EXPECT_EQ(FormatSignedDecimalText(-42).View(), "-42");
  EXPECT_EQ(FormatSignedDecimalText(std::numeric_limits<std::int64_t>::min()).View(), "-9223372036854775808");
  EXPECT_EQ(FormatUnsignedDecimalText(0).View(), "0");
  EXPECT_EQ(FormatUnsignedDecimalText(1000000).View(), "1000000");
}

}  // namespace
