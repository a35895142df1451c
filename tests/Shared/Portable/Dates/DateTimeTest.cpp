#include "Shared/Portable/Dates/DateTime.h"

#include "Shared/Portable/Dates/DateFormatting.h"
#include "Shared/Portable/Platform/Clocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

DateTime At(std::uint32_t year, std::uint32_t month, std::uint8_t day, std::uint8_t hour, std::uint8_t minute,
            std::uint8_t second, std::int32_t zoneSeconds = 0) {
  return DateTime(Date(day, month, year), TimeOfDay(hour, minute, second), TimeZone(zoneSeconds));
}

std::string Text(const DateTime& t) { return std::string(FormatDateTime(t).View()); }

TEST(DateTime, DefaultIsTheStartOf1970InUTC) {
  const DateTime t;
  EXPECT_EQ(Text(t), "Thu, 01 Jan 1970 00:00:00 +0000");
  EXPECT_EQ(t.MicrosecondsSinceEpoch(), 0);
}

TEST(DateTime, AddingSecondsCarriesIntoTheDate) {
  struct Case {
    DateTime from;
    std::int64_t seconds;
    const char* expected;
  } cases[] = {
      {At(2000, 2, 28, 0, 0, 0), 86400, "Tue, 29 Feb 2000 00:00:00 +0000"},
      {At(1900, 2, 28, 0, 0, 0), 86400, "Thu, 01 Mar 1900 00:00:00 +0000"},
      {At(2100, 2, 28, 12, 0, 0), 86400, "Mon, 01 Mar 2100 12:00:00 +0000"},
      {At(2019, 1, 1, 23, 59, 30), 45, "Wed, 02 Jan 2019 00:00:15 +0000"},
      {At(2019, 1, 2, 0, 0, 15), -45, "Tue, 01 Jan 2019 23:59:30 +0000"},
      {At(1999, 12, 31, 23, 59, 59), 1, "Sat, 01 Jan 2000 00:00:00 +0000"},
      {At(2000, 1, 1, 0, 0, 0), -1, "Fri, 31 Dec 1999 23:59:59 +0000"},
      {At(1970, 1, 1, 0, 0, 0), -86400 * 365 - 1, "Tue, 31 Dec 1968 23:59:59 +0000"},
      {At(2024, 3, 10, 6, 30, 0), 86400 * 30 + 3600 * 20, "Wed, 10 Apr 2024 02:30:00 +0000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Text(c.from.PlusSeconds(c.seconds)), c.expected) << Text(c.from) << " + " << c.seconds;
    DateTime moved = c.from;
    moved.AddSeconds(c.seconds);
    EXPECT_EQ(moved.DifferenceInSeconds(c.from), c.seconds) << Text(c.from);
  }
}

TEST(DateTime, ZonesChangeTheReadingButNotTheInstant) {
  const DateTime noonInParis = At(2019, 1, 1, 12, 0, 0, 3600);
  const DateTime elevenInUTC = At(2019, 1, 1, 11, 0, 0);
  EXPECT_TRUE(noonInParis.Equals(elevenInUTC));
  EXPECT_TRUE(elevenInUTC.Equals(noonInParis));
  EXPECT_EQ(noonInParis.DifferenceInSeconds(elevenInUTC), 0);
  EXPECT_FALSE(noonInParis.Compare(elevenInUTC));
  EXPECT_FALSE(elevenInUTC.Compare(noonInParis));
  EXPECT_EQ(noonInParis.MicrosecondsSinceEpoch(), elevenInUTC.MicrosecondsSinceEpoch());

  // Earlier by one second, across midnight and the zones.
  const DateTime lateInNewYork = At(2018, 12, 31, 19, 59, 59, -18000);
  const DateTime earlyInKolkata = At(2019, 1, 1, 6, 30, 0, 19800);
  EXPECT_TRUE(lateInNewYork.Compare(earlyInKolkata));
  EXPECT_FALSE(earlyInKolkata.Compare(lateInNewYork));
  EXPECT_EQ(earlyInKolkata.DifferenceInSeconds(lateInNewYork), 1);
  EXPECT_EQ(lateInNewYork.DifferenceInSeconds(earlyInKolkata), -1);
  EXPECT_FALSE(lateInNewYork.Equals(earlyInKolkata));

  DateTime moved = earlyInKolkata;
  moved.SetZone(TimeZone(-18000));
  EXPECT_EQ(Text(moved), "Mon, 31 Dec 2018 20:00:00 -0500");
  EXPECT_TRUE(moved.Equals(earlyInKolkata));
  moved.SetZone(TimeZone());
  EXPECT_EQ(Text(moved), "Tue, 01 Jan 2019 01:00:00 +0000");
}

TEST(DateTime, MicrosecondsSinceEpochBothWays) {
  EXPECT_EQ(At(1970, 1, 1, 0, 0, 0, 3600).MicrosecondsSinceEpoch(), -3600000000);
  EXPECT_EQ(At(2019, 1, 1, 10, 0, 0).MicrosecondsSinceEpoch(), 1546336800000000);
  EXPECT_EQ(At(1969, 12, 31, 23, 59, 59).MicrosecondsSinceEpoch(), -1000000);

  struct Case {
    std::int64_t microseconds;
    std::int32_t zone;
    const char* expected;
  } cases[] = {
      {0, 0, "Thu, 01 Jan 1970 00:00:00 +0000"},
      {0, 3600, "Thu, 01 Jan 1970 01:00:00 +0100"},
      {1546336800000000, -19800, "Tue, 01 Jan 2019 04:30:00 -0530"},
      {1546336800999999, 0, "Tue, 01 Jan 2019 10:00:00 +0000"},
      // A fraction before 1970 belongs to the second before it.
      {-1, 0, "Wed, 31 Dec 1969 23:59:59 +0000"},
      {-1000000, 0, "Wed, 31 Dec 1969 23:59:59 +0000"},
      {-1000001, 0, "Wed, 31 Dec 1969 23:59:58 +0000"},
      {951782400000000, 0, "Tue, 29 Feb 2000 00:00:00 +0000"},
  };
  for (const auto& c : cases) {
    const DateTime t(c.microseconds, TimeZone(c.zone));
    EXPECT_EQ(Text(t), c.expected) << c.microseconds;
    const std::int64_t wholeSeconds = c.microseconds - ((c.microseconds % 1000000) + 1000000) % 1000000;
    EXPECT_EQ(t.MicrosecondsSinceEpoch(), wholeSeconds) << c.microseconds;
  }
}

TEST(DateTime, MicrosecondsOfDatesTooFarFromNowRaise) {
  EXPECT_THROW(At(400000, 1, 1, 0, 0, 0).MicrosecondsSinceEpoch(), RequiredValueWouldOverflow);
  EXPECT_NO_THROW(At(200000, 1, 1, 0, 0, 0).MicrosecondsSinceEpoch());
}

TEST(DateTime, Validity) {
  EXPECT_TRUE(At(2000, 2, 29, 23, 59, 59).IsValid());
  EXPECT_FALSE(At(1900, 2, 29, 0, 0, 0).IsValid());
  EXPECT_FALSE(At(2000, 1, 1, 24, 0, 0).IsValid());
}

TEST(DateTime, NowIsTheSystemClockInUTC) {
  const std::int64_t before = GetCurrentUniversalTime();
  const DateTime now = DateTime::NowUniversal();
  const std::int64_t after = GetCurrentUniversalTime();
  EXPECT_EQ(now.zone, TimeZone());
  EXPECT_LE(before, now.MicrosecondsSinceEpoch());
  EXPECT_GE(after, now.MicrosecondsSinceEpoch());
}

}  // namespace
