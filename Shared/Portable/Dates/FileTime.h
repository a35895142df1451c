// Windows file times (100-nanosecond ticks since 1601-01-01 00:00:00 UTC) and
// the system's microseconds since 1970. A file on a FAT volume keeps local
// time; pass the volume's IsOnFATVolume answer so its stamps are corrected for
// the daylight saving time of the file's own date rather than of today.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>

struct FileTime {
  std::uint64_t ticks = 0;

  bool operator==(const FileTime&) const = default;
};

// Truncated to whole microseconds.
std::int64_t FileTimeToMicroseconds(FileTime fileTime, bool onFATVolume);
// Raises RequiredValueWouldOverflow for a time before 1601 or too late to count
// in ticks.
FileTime MicrosecondsToFileTime(std::int64_t microseconds, bool onFATVolume);

// Whether the path lies on a FAT file system (vfat or msdos). A path that
// cannot be examined counts as not on FAT.
bool IsOnFATVolume(UTF8Ref path);
