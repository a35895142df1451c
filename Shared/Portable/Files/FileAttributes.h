// File attributes in the form the rest of the system tests them: the bits of
// a Windows attribute value, read from the item's status. A file whose owner
// has no write bit is read-only; a symbolic link is a reparse point (and a
// directory when it leads to one); a plain file with nothing else is normal.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>

inline constexpr std::uint32_t FILE_ATTRIBUTE_READONLY = 0x1;
inline constexpr std::uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr std::uint32_t FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr std::uint32_t FILE_ATTRIBUTE_REPARSE_POINT = 0x400;
// The attributes of a missing item (-1).
inline constexpr std::uint32_t INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// The attributes of a path text, as FileLocation::GetAttributes gives them;
// INVALID_FILE_ATTRIBUTES for a missing item or an empty path. Never raises.
std::uint32_t FileAttributesOf(UTF8Ref path) noexcept;

// What a look-up of one item finds, without following a final symbolic link.
struct FileStatus {
  std::uint32_t attributes = INVALID_FILE_ATTRIBUTES;
  // 0 for a directory.
  std::uint64_t size = 0;
  // The last-write time in microseconds since 1970-01-01 UTC.
  std::int64_t modificationTime = 0;
};

// Looks up the item at a path in the system's form. False when it cannot be
// looked up (errno tells why); the status is then left as it was.
bool ReadFileStatus(const char* nativePath, FileStatus& status) noexcept;
