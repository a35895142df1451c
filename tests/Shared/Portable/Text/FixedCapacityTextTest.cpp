#include "Shared/Portable/Text/FixedCapacityText.h"

#include "Shared/Portable/Text/TextExceptions.h"

#include <gtest/gtest.h>

namespace {

TEST(FixedCapacityText, HoldsUpToNBytesFollowedByTwoZeros) {
  FixedCapacityText<8> t;
  t.Append(UTF8Ref("1234"));
  t.Append('5');
  EXPECT_EQ(t.View(), "12345");
  t.Append(UTF8Ref("678"));
  EXPECT_EQ(t.View(), "12345678");
  EXPECT_EQ(t.text[8], 0);
  EXPECT_EQ(t.text[9], 0);
  EXPECT_THROW(t.Append('9'), ConstDataCapacityExceeded);
  EXPECT_EQ(t.View(), "12345678");

  t.Clear();
  t.Append(UTF8Ref("ab"));
  EXPECT_STREQ(t.CStr(), "ab");
  EXPECT_EQ(t.text[3], 0);  // the second zero, for 16-bit readers
  EXPECT_THROW(FixedCapacityText<2>::From(UTF8Ref("abc")), ConstDataCapacityExceeded);
}

}  // namespace
