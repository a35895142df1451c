#include "Shared/Portable/Dates/XMLDates.h"

#include "Shared/Portable/Dates/Date.h"
#include "Shared/Portable/Dates/LocalTimeZone.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "tests/Support/TimeZoneOverride.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::int64_t second = 1000000;
constexpr std::int64_t hour = 3600 * second;
constexpr std::int64_t day = 24 * hour;

TEST(XMLDateTime, ReadsFieldsFractionsAndZones) {
  struct Case {
    std::string_view text;
    std::int64_t expected;
  } cases[] = {
      {"1970-01-01T00:00:00Z", 0},
      {"1970-01-01T00:00:00+01:00", -hour},
      {"1970-01-01T01:00:00-00:00", hour},
      {"1970-01-01T00:00:00+00:00", 0},
      {"1970-01-01T00:00:00-05:30", 5 * hour + 30 * 60 * second},
      {"1970-01-01 00:00:00Z", 0},  // the separators are not looked at
      {"1970/01/01x00-00-00Z", 0},
      {"2021-03-04T05:06:07.5+01:00", 18690 * day + 4 * hour + 6 * 60 * second + 7 * second + 500000},
      {"1970-01-01T00:00:00.5Z", 500000},
      {"1970-01-01T00:00:00.123456Z", 123456},
      {"1970-01-01T00:00:00.000001Z", 1},
      {"1970-01-01T00:00:00.1234567Z", 123456},  // below a microsecond is dropped
      {"1970-01-01T00:00:00.12345678999Z", 123456},
      {"1970-01-01T00:00:00.Z", 0},
      {"1970-01-01T00:00:00.25-01:00", hour + 250000},
      {"1969-12-31T23:59:59Z", -second},
      {"2000-02-29T12:00:00Z", 11016 * day + 12 * hour},
      {"1970-01-01T24:00:00Z", day},  // no range test on the time
  };
  for (const auto& c : cases) EXPECT_EQ(ParseXMLDateTime(c.text), c.expected) << c.text;
}

TEST(XMLDateTime, DayPastTheMonthsEndCountsIntoTheNextMonth) {
  EXPECT_EQ(ParseXMLDateTime("2021-02-29T00:00:00Z"), ParseXMLDateTime("2021-03-01T00:00:00Z"));
  EXPECT_EQ(ParseXMLDateTime("2021-04-31T00:00:00Z"), ParseXMLDateTime("2021-05-01T00:00:00Z"));
}

TEST(XMLDateTime, RefusesNegativeYearsShortTextsBadMonthsAndNonNumerals) {
  EXPECT_THROW(ParseXMLDateTime("-2020-01-01T00:00:00Z"), InvalidDateTimeNegativeYear);
  EXPECT_THROW(ParseXMLDateTime("-"), InvalidDateTimeNegativeYear);
  for (std::string_view text : {"2020-13-01T00:00:00Z", "2020-00-01T00:00:00Z", "2020-01-01", "", "2020-01-01T00:00:0"})
    EXPECT_THROW(ParseXMLDateTime(text), InvalidDateTimeString) << text;
  for (std::string_view text : {"2020-0x-01T00:00:00Z", "2020-01-01T00:00: 0Z", "2020-01-01T00:00:00.5xZ",
                           "2020-01-01T00:00:00+0a:00"})
    EXPECT_THROW(ParseXMLDateTime(text), NotANumeral) << text;
}

class XMLDateTimeLocal : public TimeZoneOverride {};

TEST_F(XMLDateTimeLocal, TextsWithoutAZoneOfTheRightFormAreLocalTime) {
  UseZone("UTC-03:00");  // three hours east of UTC
  tzset();
  ASSERT_EQ(GetLocalTimeZoneOffset().seconds, 3 * 3600);
  for (std::string_view text : {"1970-01-01T00:00:00", "1970-01-01T00:00:00+1:00", "1970-01-01T00:00:00+01:00:00",
                           "1970-01-01T00:00:00.5"}) {
    const std::int64_t fraction = text.find('.') != std::string_view::npos ? 500000 : 0;
    EXPECT_EQ(ParseXMLDateTime(text), -3 * hour + fraction) << text;
  }
  EXPECT_EQ(ParseXMLDateTime("1970-01-01T00:00:00Z"), 0);
}

TEST(XMLDate, FormatsPaddedFieldsAndReadsThemBack) {
  struct Case {
    Date date;
    std::string_view text;
  } cases[] = {
      {Date(5, 3, 987), "0987-03-05"},
      {Date(31, 12, 2021), "2021-12-31"},
      {Date(1, 1, 7), "0007-01-01"},
      {Date(9, 10, 12345), "12345-10-09"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatXMLDate(c.date).View(), c.text);
    if (c.date.year <= 9999) {
      EXPECT_EQ(ParseXMLDate(c.text), c.date) << c.text;
    }
  }
}

TEST(XMLDate, ReadsTheFirstTenBytesAndRefusesShorterTexts) {
  EXPECT_EQ(ParseXMLDate("2021-03-04T05:06:07Z"), Date(4, 3, 2021));
  EXPECT_EQ(ParseXMLDate("2021/03/04"), Date(4, 3, 2021));
  for (std::string_view text : {"", "2021-03-4", "2021-3-04"}) EXPECT_THROW(ParseXMLDate(text), InvalidDateTimeString) << text;
  EXPECT_THROW(ParseXMLDate("2021-03-0x"), NotANumeral);
}

}  // namespace
