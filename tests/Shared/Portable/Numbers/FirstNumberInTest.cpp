#include "Shared/Portable/Numbers/FirstNumberIn.h"

#include "Shared/Portable/Numbers/IntegerParsing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace {

TEST(FirstNumberIn, ReadsTheFirstRunOfDigits) {
  struct Case {
    std::string_view text;
    std::int64_t value;
  } cases[] = {
      {"", 0},
      {"no digits here", 0},
      {"42", 42},
      {"Sent 42 of 50", 42},
      {"x-17y", 17},  // the sign is not part of the run
      {"007 bond", 7},
      {"\xC3\xA9t\xC3\xA9 2024", 2024},  // non-ASCII text before the digits
      {"end 9", 9},
      {"2147483647", 2147483647},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FirstNumberIn(UTF8Ref(c.text)), c.value) << c.text;
    EXPECT_EQ(FirstNumberIn32(UTF8Ref(c.text)), c.value) << c.text;
  }
}

TEST(FirstNumberIn, RaisesWhenTheRunDoesNotFit) {
  EXPECT_EQ(FirstNumberIn(UTF8Ref("size 9223372036854775807 bytes")), INT64_C(9223372036854775807));
  EXPECT_THROW(FirstNumberIn(UTF8Ref("size 9223372036854775808 bytes")), NumeralTooLarge);
  EXPECT_EQ(FirstNumberIn(UTF8Ref("size 2147483648 bytes")), INT64_C(2147483648));
  EXPECT_THROW(FirstNumberIn32(UTF8Ref("size 2147483648 bytes")), NumeralTooLarge);
}

}  // namespace
