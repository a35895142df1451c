#include "Shared/Portable/Dates/FileTime.h"

#include "Shared/Portable/Dates/LocalTimeZone.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"

#include <ctime>
#include <limits>
#include <string>

#include <linux/magic.h>
#include <sys/vfs.h>

namespace {

// 1970-01-01 in file-time ticks.
constexpr std::uint64_t epochTicks = 116444736000000000;
constexpr std::int64_t ticksPerMicrosecond = 10;
constexpr std::int64_t microsecondsPerSecond = 1000000;
constexpr std::int64_t microsecondsPerMinute = 60 * microsecondsPerSecond;
// Beyond this the C library's calendar is not asked about daylight saving time.
constexpr std::int64_t latestCorrectedSecond = std::numeric_limits<std::int32_t>::max();

// Whether the moment, read as local time, falls in daylight saving time.
bool IsDaylightTimeAt(std::int64_t microseconds) {
  const auto seconds = static_cast<std::time_t>(microseconds / microsecondsPerSecond);
  std::tm calendar{};
  if (gmtime_r(&seconds, &calendar) == nullptr) return false;
  calendar.tm_isdst = -1;  // let the library decide
  if (std::mktime(&calendar) == static_cast<std::time_t>(-1)) return false;
  return calendar.tm_isdst > 0;
}

std::int64_t AddOrRaise(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) throw RequiredValueWouldOverflow();
  return sum;
}

}  // namespace

std::int64_t FileTimeToMicroseconds(FileTime fileTime, bool onFATVolume) {
  std::int64_t microseconds =
      fileTime.ticks >= epochTicks
          ? static_cast<std::int64_t>((fileTime.ticks - epochTicks) / ticksPerMicrosecond)
          : -static_cast<std::int64_t>((epochTicks - fileTime.ticks) / ticksPerMicrosecond);
  if (!onFATVolume) return microseconds;

  // The stamp was read as local time with today's bias; take today's
  // daylight part out and put in that of the stamp's own date.
  const TimeZoneInformation zone = GetTimeZoneInfo();
  const std::int64_t extraBias = std::int64_t{CurrentExtraBias(zone)} * microsecondsPerMinute;
  microseconds -= extraBias;
  if (microseconds / microsecondsPerSecond > latestCorrectedSecond) return microseconds + extraBias;
  if (IsDaylightTimeAt(microseconds) && ZoneObservesDaylightTime(zone))
    microseconds += std::int64_t{zone.daylightBias} * microsecondsPerMinute;
  return microseconds;
}

FileTime MicrosecondsToFileTime(std::int64_t microseconds, bool onFATVolume) {
  std::int64_t corrected = microseconds;
  if (onFATVolume && microseconds / microsecondsPerSecond <= latestCorrectedSecond) {
    const TimeZoneInformation zone = GetTimeZoneInfo();
    if (IsDaylightTimeAt(microseconds) && ZoneObservesDaylightTime(zone))
      corrected = AddOrRaise(corrected, -std::int64_t{zone.daylightBias} * microsecondsPerMinute);
    corrected = AddOrRaise(corrected, std::int64_t{CurrentExtraBias(zone)} * microsecondsPerMinute);
  }
  // File times count from 1601 and stay below 2^63 ticks.
  std::int64_t ticksSince1970 = 0;
  if (__builtin_mul_overflow(corrected, ticksPerMicrosecond, &ticksSince1970)) throw RequiredValueWouldOverflow();
  const std::int64_t ticks = AddOrRaise(ticksSince1970, static_cast<std::int64_t>(epochTicks));
  if (ticks < 0) throw RequiredValueWouldOverflow();
  return FileTime{static_cast<std::uint64_t>(ticks)};
}

bool IsOnFATVolume(UTF8Ref path) {
  const std::string terminated = path.ToStdString();
  struct statfs fileSystem {};
  if (statfs(terminated.c_str(), &fileSystem) != 0) return false;
  return fileSystem.f_type == MSDOS_SUPER_MAGIC;
}
