#include "Shared/Portable/Numbers/FloatingPointFormatting.h"

#include <gtest/gtest.h>

#include <limits>
#include <string_view>

namespace {

TEST(FloatingPointFormatting, StandardNotation) {
  struct Case {
    double value;
    double resolution;
    std::string_view expected;
  } cases[] = {
      {3.14159, 0.01, "3.14"},
      {2.5, 1, "3.0"},
      {2.1, 1, "3.0"},  // a fraction below the last digit shown raises the integer part
      {2.0, 1, "2.0"},
      {0.004, 0.01, "0.00"},
      {-0.5, 0.1, "-0.5"},
      {-0.004, 0.01, "-0.00"},
      {0.125, 0.01, "0.12"},  // an exact half goes down
      {9.996, 0.01, "10.00"},
      {12345, 100, "12345.0"},
      {0.3, 1, "0"},
      {0.1, 0, "0.10000000000000"},  // full precision: 15 significant digits
      {123456789012345.0, 0, "123456789012345.0"},
      {0.0, 0.01, "0.0"},
      {std::numeric_limits<double>::infinity(), 1, "+infinity"},
      {-std::numeric_limits<double>::infinity(), 1, "-infinity"},
      {std::numeric_limits<double>::quiet_NaN(), 1, "NaN"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatFloatingPoint(c.value, c.resolution).View(), c.expected) << c.value << " at " << c.resolution;
}

TEST(FloatingPointFormatting, ExponentNotationForVeryLargeOrFineValues) {
  struct Case {
    double value;
    double resolution;
    std::string_view expected;
  } cases[] = {
      {1e25, 1, "1.0e+25"},
      {1.5e30, 1e28, "1.50e+30"},
      {-2.5e40, 1e39, "-2.5e+40"},
      {1.25e23, 1e21, "1.25e+23"},  // 10^23 and above: no standard notation
      {1.5e-30, 1e-32, "1.50e-30"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatFloatingPoint(c.value, c.resolution).View(), c.expected) << c.value << " at " << c.resolution;
}

TEST(FloatingPointFormatting, FifteenIntegerDigitsAtMost) {
  EXPECT_THROW(FormatFloatingPoint(1e15, 1), TooLargeForStandardNotation);
  EXPECT_THROW(FormatFloatingPoint(-9.9e22, 1), TooLargeForStandardNotation);
}

}  // namespace
