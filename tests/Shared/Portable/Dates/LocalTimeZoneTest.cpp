#include "Shared/Portable/Dates/LocalTimeZone.h"

#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Platform/Clocks.h"

#include "tests/Support/TimeZoneOverride.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// POSIX rules need no zone database; the named zones are added when the
// system has them.
const char* const newYorkRule = "EST5EDT,M3.2.0,M11.1.0";
const char* const sydneyRule = "AEST-10AEDT,M10.1.0,M4.1.0/3";

bool HasZoneFile(const std::string& name) {
  struct stat s {};
  return stat(("/usr/share/zoneinfo/" + name).c_str(), &s) == 0;
}

std::vector<std::string> ZonesToTry() {
  std::vector<std::string> zones = {newYorkRule, sydneyRule, "IST-5:30", "UTC0", "CET-1"};
  for (const char* name : {"America/New_York", "Australia/Sydney", "Asia/Kolkata", "Europe/London"})
    if (HasZoneFile(name)) zones.emplace_back(name);
  return zones;
}

std::tm LocalAt(std::time_t t) {
  std::tm local{};
  EXPECT_NE(localtime_r(&t, &local), nullptr);
  return local;
}

std::int64_t Micro(std::time_t t) { return std::int64_t{t} * 1000000; }

std::time_t UTCSeconds(std::uint32_t year, std::uint32_t month, std::uint8_t day, std::uint8_t hour,
                       std::uint8_t minute, std::uint8_t second) {
  return static_cast<std::time_t>(
      DateTime(Date(day, month, year), TimeOfDay(hour, minute, second), TimeZone()).MicrosecondsSinceEpoch() /
      1000000);
}

std::int32_t OffsetAt(std::time_t t) {
  return -60 * CurrentTimeZoneBias(GetTimeZoneInfoAt(Micro(t)));
}

using LocalTimeZone = TimeZoneOverride;

TEST_F(LocalTimeZone, AgreesWithTheSystemAtEveryInstant) {
  const std::time_t instants[] = {
      UTCSeconds(2026, 1, 15, 12, 0, 0),  UTCSeconds(2026, 7, 15, 12, 0, 0),  UTCSeconds(2026, 3, 8, 6, 59, 59),
      UTCSeconds(2026, 3, 8, 7, 0, 0),    UTCSeconds(2026, 11, 1, 5, 59, 59), UTCSeconds(2026, 11, 1, 6, 0, 0),
      UTCSeconds(2026, 4, 4, 15, 59, 59), UTCSeconds(2026, 4, 4, 16, 0, 0),   UTCSeconds(2026, 10, 3, 16, 0, 0),
      UTCSeconds(2000, 6, 1, 0, 0, 0),    UTCSeconds(1999, 12, 31, 23, 59, 59),
  };
  for (const std::string& zone : ZonesToTry()) {
    UseZone(zone);
    for (std::time_t t : instants) {
      const TimeZoneInformation info = GetTimeZoneInfoAt(Micro(t));
      const std::tm local = LocalAt(t);
      const std::tm january = LocalAt(UTCSeconds(static_cast<std::uint32_t>(local.tm_year + 1900), 1, 15, 12, 0, 0));
      const std::tm july = LocalAt(UTCSeconds(static_cast<std::uint32_t>(local.tm_year + 1900), 7, 15, 12, 0, 0));
      EXPECT_EQ(-60 * CurrentTimeZoneBias(info), local.tm_gmtoff) << zone << " at " << t;
      EXPECT_EQ(info.state == TimeZoneState::Daylight, local.tm_isdst > 0) << zone << " at " << t;
      EXPECT_EQ(ZoneObservesDaylightTime(info), (january.tm_isdst > 0) != (july.tm_isdst > 0)) << zone << " at " << t;
    }
  }
}

TEST_F(LocalTimeZone, NewYorkAcrossBothChangesOfTheYear) {
  UseZone(newYorkRule);
  struct Case {
    std::time_t at;
    TimeZoneState state;
    std::int32_t offset;
    std::int32_t extraBias;
  } cases[] = {
      {UTCSeconds(2026, 3, 8, 6, 59, 59), TimeZoneState::Standard, -18000, 0},
      {UTCSeconds(2026, 3, 8, 7, 0, 0), TimeZoneState::Daylight, -14400, -60},
      {UTCSeconds(2026, 11, 1, 5, 59, 59), TimeZoneState::Daylight, -14400, -60},
      {UTCSeconds(2026, 11, 1, 6, 0, 0), TimeZoneState::Standard, -18000, 0},
  };
  for (const auto& c : cases) {
    const TimeZoneInformation info = GetTimeZoneInfoAt(Micro(c.at));
    EXPECT_EQ(info.state, c.state) << c.at;
    EXPECT_EQ(info.bias, 300) << c.at;
    EXPECT_EQ(info.daylightBias, -60) << c.at;
    EXPECT_EQ(info.standardBias, 0) << c.at;
    EXPECT_EQ(info.standardName, "EST");
    EXPECT_EQ(info.daylightName, "EDT");
    EXPECT_TRUE(ZoneObservesDaylightTime(info));
    EXPECT_EQ(CurrentExtraBias(info), c.extraBias) << c.at;
    EXPECT_EQ(OffsetAt(c.at), c.offset) << c.at;
  }
}

TEST_F(LocalTimeZone, SouthernSummerIsDaylightTime) {
  UseZone(sydneyRule);
  const TimeZoneInformation summer = GetTimeZoneInfoAt(Micro(UTCSeconds(2026, 1, 15, 12, 0, 0)));
  EXPECT_EQ(summer.state, TimeZoneState::Daylight);
  EXPECT_EQ(summer.bias, -600);
  EXPECT_EQ(summer.daylightBias, -60);
  EXPECT_EQ(CurrentTimeZoneBias(summer), -660);
  const TimeZoneInformation winter = GetTimeZoneInfoAt(Micro(UTCSeconds(2026, 7, 15, 12, 0, 0)));
  EXPECT_EQ(winter.state, TimeZoneState::Standard);
  EXPECT_EQ(CurrentTimeZoneBias(winter), -600);
  EXPECT_EQ(CurrentExtraBias(winter), 0);
}

TEST_F(LocalTimeZone, ZonesWithoutDaylightTime) {
  struct Case {
    const char* zone;
    std::int32_t bias;
  } cases[] = {{"IST-5:30", -330}, {"UTC0", 0}, {"CET-1", -60}, {"HST10", 600}};
  for (const auto& c : cases) {
    UseZone(c.zone);
    for (std::uint32_t month : {1u, 7u}) {
      const TimeZoneInformation info = GetTimeZoneInfoAt(Micro(UTCSeconds(2026, month, 15, 12, 0, 0)));
      EXPECT_EQ(info.state, TimeZoneState::Unknown) << c.zone;
      EXPECT_EQ(info.bias, c.bias) << c.zone;
      EXPECT_EQ(CurrentTimeZoneBias(info), c.bias) << c.zone;
      EXPECT_EQ(CurrentExtraBias(info), 0) << c.zone;
      EXPECT_FALSE(ZoneObservesDaylightTime(info)) << c.zone;
    }
  }
}

// The process reads the zone anew on every call: a change of zone (and so a
// change of daylight saving time) shows at once.
TEST_F(LocalTimeZone, TheOffsetNowFollowsEveryChange) {
  struct Case {
    const char* zone;
    std::int32_t standardOffset;
  } cases[] = {{newYorkRule, -18000}, {"IST-5:30", 19800}, {"CET-1", 3600}, {sydneyRule, 36000}, {newYorkRule, -18000}};
  for (const auto& c : cases) {
    UseZone(c.zone);
    const std::int64_t before = GetCurrentUniversalTime();
    const TimeZone offset = GetLocalTimeZoneOffset();
    const std::int32_t extra = CurrentExtraBiasSeconds();
    const DateTime local = DateTime::NowLocal();
    const std::int64_t after = GetCurrentUniversalTime();
    const std::tm system = LocalAt(static_cast<std::time_t>(before / 1000000));
    EXPECT_EQ(offset.seconds, system.tm_gmtoff) << c.zone;
    EXPECT_EQ(offset.microseconds, std::int64_t{offset.seconds} * 1000000) << c.zone;
    EXPECT_EQ(extra, c.standardOffset - offset.seconds) << c.zone;
    EXPECT_EQ(local.zone, offset) << c.zone;
    EXPECT_LE(before, local.MicrosecondsSinceEpoch());
    EXPECT_GE(after, local.MicrosecondsSinceEpoch());
  }
}

}  // namespace
