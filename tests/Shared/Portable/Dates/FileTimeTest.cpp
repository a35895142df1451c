#include "Shared/Portable/Dates/FileTime.h"

#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"

#include "tests/Support/TimeZoneOverride.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace {

constexpr std::uint64_t epochTicks = 116444736000000000;

std::int64_t MicrosecondsAt(std::uint32_t year, std::uint32_t month, std::uint8_t day) {
  return DateTime(Date(day, month, year), TimeOfDay(12, 0, 0), TimeZone()).MicrosecondsSinceEpoch();
}

TEST(FileTime, PlainConversionIsExact) {
  struct Case {
    std::uint64_t ticks;
    std::int64_t microseconds;
  } cases[] = {
      {epochTicks, 0},
      {epochTicks + 10, 1},
      {epochTicks + 9, 0},       // truncated
      {epochTicks - 9, 0},       // truncated towards zero
      {epochTicks - 10, -1},
      {0, -11644473600000000},   // 1601-01-01
      {epochTicks + 15463368000000000, 1546336800000000},
      {std::numeric_limits<std::uint64_t>::max(), 1833029933770955161},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileTimeToMicroseconds(FileTime{c.ticks}, false), c.microseconds) << c.ticks;
    if (c.ticks % 10 == 0) {
      EXPECT_EQ(MicrosecondsToFileTime(c.microseconds, false), FileTime{c.ticks}) << c.ticks;
    }
  }
}

TEST(FileTime, TimesWithoutAFileTimeRaise) {
  EXPECT_THROW(MicrosecondsToFileTime(-11644473600000001, false), RequiredValueWouldOverflow);
  EXPECT_THROW(MicrosecondsToFileTime(std::numeric_limits<std::int64_t>::max(), false), RequiredValueWouldOverflow);
  EXPECT_THROW(MicrosecondsToFileTime(std::numeric_limits<std::int64_t>::min(), true), RequiredValueWouldOverflow);
}

class FATFileTime : public TimeZoneOverride {
protected:
  static void UseZone(const char* zone) {
    TimeZoneOverride::UseZone(zone);
    tzset();
  }
};

// Whatever the season today, a FAT stamp from summer is read one hour apart
// from one of winter, relative to the plain reading, and writing undoes reading.
TEST_F(FATFileTime, StampsAreCorrectedForTheDaylightTimeOfTheirOwnDate) {
  UseZone("EST5EDT,M3.2.0,M11.1.0");
  const std::int64_t winter = MicrosecondsAt(2020, 1, 15);
  const std::int64_t summer = MicrosecondsAt(2020, 7, 15);
  const auto shift = [](std::int64_t microseconds) {
    const FileTime stamp = MicrosecondsToFileTime(microseconds, false);
    return FileTimeToMicroseconds(stamp, true) - FileTimeToMicroseconds(stamp, false);
  };
  EXPECT_EQ(shift(summer) - shift(winter), -3600000000);
  for (std::int64_t t : {winter, summer}) {
    EXPECT_EQ(FileTimeToMicroseconds(MicrosecondsToFileTime(t, true), true), t);
    EXPECT_EQ(MicrosecondsToFileTime(FileTimeToMicroseconds(MicrosecondsToFileTime(t, false), true), true),
              MicrosecondsToFileTime(t, false));
  }
}

TEST_F(FATFileTime, NoCorrectionWithoutDaylightTimeOrBeyond2038) {
  UseZone("IST-5:30");
  for (std::int64_t t : {MicrosecondsAt(2020, 1, 15), MicrosecondsAt(2020, 7, 15)}) {
    const FileTime stamp = MicrosecondsToFileTime(t, false);
    EXPECT_EQ(FileTimeToMicroseconds(stamp, true), t);
    EXPECT_EQ(MicrosecondsToFileTime(t, true), stamp);
  }
  UseZone("EST5EDT,M3.2.0,M11.1.0");
  const std::int64_t late = MicrosecondsAt(2040, 7, 15);
  const FileTime stamp = MicrosecondsToFileTime(late, false);
  EXPECT_EQ(FileTimeToMicroseconds(stamp, true), late);
  EXPECT_EQ(MicrosecondsToFileTime(late, true), stamp);
}

// A mount point of a FAT file system, when the machine has one.
std::string FATMountPoint() {
  std::ifstream mounts("/proc/self/mounts");
  std::string line;
  while (std::getline(mounts, line)) {
    std::istringstream fields(line);
    std::string device, mountPoint, type;
    fields >> device >> mountPoint >> type;
    if (type == "vfat" || type == "msdos") return mountPoint;
  }
  return {};
}

TEST(FileTime, OnlyFATFileSystemsCountAsFAT) {
  EXPECT_FALSE(IsOnFATVolume(UTF8Ref("/")));
  EXPECT_FALSE(IsOnFATVolume(UTF8Ref("/proc")));
  EXPECT_FALSE(IsOnFATVolume(UTF8Ref("/no/such/path/at/all")));
  EXPECT_FALSE(IsOnFATVolume(UTF8Ref("")));
  EXPECT_FALSE(IsOnFATVolume(UTF8Ref("C:\\x")));
  const std::string fat = FATMountPoint();
  if (!fat.empty()) {
    EXPECT_TRUE(IsOnFATVolume(UTF8Ref(fat)));
  }
}

}  // namespace
