#include "Shared/Portable/Logging/FormatPrintf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FormatPrintf, FormatsNumbers) {
  EXPECT_EQ(FormatPrintf("%.3f/%d/%s", 1.5, -7, "x").ToStdString(), "1.500/-7/x");
  EXPECT_EQ(FormatPrintf("plain").ToStdString(), "plain");
  EXPECT_EQ(FormatPrintf("%s", "").ToStdString(), "");
}

TEST(FormatPrintf, TextsOfAnyLengthComeOutWhole) {
  // Around the first buffer (128 bytes with the terminating zero) and the
  // sizes it grows to (257, 515, 1031, ...).
  for (std::size_t length : {127u, 128u, 129u, 256u, 257u, 258u, 1030u, 1031u, 100000u}) {
    const std::string body(length - 1, 'x');
    EXPECT_EQ(FormatPrintf("%s!", body.c_str()).ToStdString(), body + "!") << length;
  }
}

}  // namespace
