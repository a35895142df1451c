#include "Shared/Portable/Numbers/FloatingPointParsing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(FloatingPointParsing, ValuesAndResolutions) {
  struct Case {
    std::string_view text;
    double value;
    double resolution;
  } cases[] = {
      {"1 000.5", 1000.5, 0.1},
      {"-.5", -0.5, 0.1},
      {"+.25", 0.25, 0.01},
      {"  - 7", -7, 1},
      {"100", 100, 100},
      {"0", 0, 1},
      {"1.50", 1.5, 0.01},
      {"1.", 1, 1},
      {"100e0", 100, 1},
      {"2.5e3", 2500, 100},
      {"2.5E-3", 0.0025, 0.0001},
      {"1e +2", 100, 100},
      {"-inf", -kInfinity, 1},
      {" +Infinity ", kInfinity, 1},
      {"INF", kInfinity, 1},
  };
  for (const auto& c : cases) {
    const ParsedFloatingPoint r = ParseFloatingPoint(UTF8Ref(c.text));
    EXPECT_EQ(r.value, c.value) << c.text;
    EXPECT_DOUBLE_EQ(r.resolution, c.resolution) << c.text;
    EXPECT_EQ(r.status, FloatingPointStatus::Parsed) << c.text;
  }
}

TEST(FloatingPointParsing, ResolutionIsNeverFinerThanTheDoubles) {
  const ParsedFloatingPoint r = ParseFloatingPoint(UTF8Ref("1.00000000000000000000001"));
  EXPECT_EQ(r.value, 1.0);
  EXPECT_EQ(r.resolution, std::nextafter(1.0, 2.0) - 1.0);
}

TEST(FloatingPointParsing, NotANumberHasResolutionOne) {
  for (std::string_view text : {"NaN", " nan "}) {
    const ParsedFloatingPoint r = ParseFloatingPoint(UTF8Ref(text));
    EXPECT_TRUE(std::isnan(r.value)) << text;
    EXPECT_EQ(r.resolution, 1.0) << text;
    EXPECT_EQ(r.status, FloatingPointStatus::Parsed) << text;
  }
}

TEST(FloatingPointParsing, OverflowAndUnderflowStatuses) {
  struct Case {
    std::string_view text;
    FloatingPointStatus status;
  } cases[] = {
      {"1e400", FloatingPointStatus::Overflow},
      {"-1e400", FloatingPointStatus::Overflow},
      {"1e-400", FloatingPointStatus::Underflow},
      {"1e-310", FloatingPointStatus::Underflow},  // subnormal
      {"0e-400", FloatingPointStatus::Parsed},
      {"1e-300", FloatingPointStatus::Parsed},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseFloatingPoint(UTF8Ref(c.text)).status, c.status) << c.text;
  EXPECT_EQ(ParseFloatingPoint(UTF8Ref("-1e400")).value, -kInfinity);
}

TEST(FloatingPointParsing, MalformedTextsRaise) {
  for (std::string_view text :
       {"1e", "1e+", "x.5", "", " ", "-", ".", "e5", "1.2.3", "1e5.5", "1e5e5", "5-", "-nan", "nano", "1n", "--1"})
    EXPECT_THROW(ParseFloatingPoint(UTF8Ref(text)), NotAFloatingPoint) << text;
}

}  // namespace
