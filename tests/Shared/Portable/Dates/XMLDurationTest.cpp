#include "Shared/Portable/Dates/XMLDuration.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace {

constexpr std::int64_t second = 1000000;
constexpr std::int64_t minute = 60 * second;
constexpr std::int64_t hour = 60 * minute;
constexpr std::int64_t day = 24 * hour;

std::string Format(std::int64_t v) { return FormatXMLDuration(v).ToStdString(); }

std::string MessageOf(std::string_view text) {
  try {
    ParseXMLDuration(text);
  } catch (const InvalidXMLDuration& e) {
    return std::string(e.GetMessage().View());
  }
  return "(no failure)";
}

TEST(XMLDuration, FormatsAndReadsBack) {
  struct Case {
    std::int64_t interval;
    std::string_view text;
  } cases[] = {
      {0, "PT0S"},
      {day + 90 * second, "P1DT1M30S"},
      {1500000, "PT1.500000S"},
      {2 * day, "P2D"},
      {-hour, "-PT1H"},
      {1, "PT0.000001S"},
      {-1500000, "-PT1.500000S"},
      {5400 * second, "PT1H30M"},
      {2 * day + 3 * hour + 4 * minute + 5250000, "P2DT3H4M5.250000S"},
      {day + 5 * second, "P1DT5S"},
      {hour + 1, "PT1H0.000001S"},
      {std::numeric_limits<std::int64_t>::max(), "P106751991DT4H54.775807S"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Format(c.interval), c.text);
    EXPECT_EQ(ParseXMLDuration(c.text), c.interval) << c.text;
  }
}

TEST(XMLDuration, ReadsTheFormsOthersWrite) {
  struct Case {
    std::string_view text;
    std::int64_t expected;
  } cases[] = {
      {"P1D", day},
      {"-PT1.5S", -1500000},
      {"PT1H30M", 90 * minute},
      {"PT0.000001S", 1},
      {"PT0.25S", 250000},
      {"PT90M", 90 * minute},
      {"P0DT0H0M0S", 0},
      {"PT4294967295S", 4294967295 * second},
      {"P1DT2H", day + 2 * hour},
      {"PT00001S", second},
      {"-P106751991DT4H54.775808S", std::numeric_limits<std::int64_t>::min()},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseXMLDuration(c.text), c.expected) << c.text;
}

TEST(XMLDuration, RefusesTextsOutsideTheGrammar) {
  const std::string syntax = "Could not convert XMLDuration to TimeInterval";
  for (std::string_view text : {"", "-", "P", "PT", "P1DT", "P1Y", "P1M", "PT1.S", "PT.5S", "P1H", "PT1S1M", " PT1S",
                           "PT1S ", "PT1H1H", "P1D1D", "PT1M1H", "--PT1S", "P-1D", "PT1.5H", "PT1", "P1", "PT1.5",
                           "pt1s", "P1DT1D", "PT1.2.3S", "1D", "PT+1S"})
    EXPECT_EQ(MessageOf(text), syntax) << text;
}

TEST(XMLDuration, RefusesNumbersThatDoNotFit) {
  const std::string overflow = "Could not convert XMLDuration to TimeInterval due to integer overflow.";
  const std::string precision =
      "Could not convert XMLDuration to TimeInterval: cannot handle more than microsecond precision.";
  EXPECT_EQ(MessageOf("PT4294967296S"), overflow);
  EXPECT_EQ(MessageOf("P4294967295D"), overflow);  // more microseconds than 64 bits hold
  EXPECT_EQ(MessageOf("P106751991DT4H54.775808S"), overflow);
  EXPECT_EQ(MessageOf("PT0.1234567S"), precision);
  // So many digits that a plain power of ten would wrap to zero.
  EXPECT_EQ(MessageOf("PT0.0000000000000000000000000000000000000001S"), precision);
}

TEST(XMLDuration, RoundTripsAcrossTheRange) {
  const std::int64_t values[] = {1, 999999, second, minute - 1, hour, day - 1, day, 365 * day + 1, 123456789012345,
                                 -1, -999999, -day, -123456789012345,
                                 std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min(),
                                 std::numeric_limits<std::int64_t>::min() + 1};
  for (std::int64_t v : values) EXPECT_EQ(ParseXMLDuration(Format(v)), v) << v;
}

}  // namespace
