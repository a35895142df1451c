#include "Shared/Portable/Files/FileAttributes.h"

#include "Shared/Portable/Files/FileLocation.h"

#include <sys/stat.h>

std::uint32_t FileAttributesOf(UTF8Ref path) noexcept {
  try {
    return FileLocation(path).GetAttributes();
  } catch (...) {
    return INVALID_FILE_ATTRIBUTES;  // the copy of the text could not be made
  }
}

bool ReadFileStatus(const char* nativePath, FileStatus& status) noexcept {
  struct stat item {};
  if (::lstat(nativePath, &item) != 0) return false;

  std::uint32_t attributes = 0;
  if (S_ISLNK(item.st_mode)) {
    attributes = FILE_ATTRIBUTE_REPARSE_POINT;
    struct stat target {};
    if (::stat(nativePath, &target) == 0 && S_ISDIR(target.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  } else {
    if (S_ISDIR(item.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if ((item.st_mode & S_IWUSR) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
    if (attributes == 0) attributes = FILE_ATTRIBUTE_NORMAL;
  }

  status.attributes = attributes;
  status.size = S_ISDIR(item.st_mode) || S_ISLNK(item.st_mode) ? 0 : static_cast<std::uint64_t>(item.st_size);
  status.modificationTime =
      static_cast<std::int64_t>(item.st_mtim.tv_sec) * 1000000 + static_cast<std::int64_t>(item.st_mtim.tv_nsec) / 1000;
  return true;
}
