#include "Shared/Portable/Files/FileItem.h"

#include "Shared/Portable/Files/FileIOError.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <string>

FileItem::FileItem(const FileLocation& location) {
  Probe(location);
  RequireExists();
}

bool FileItem::Probe(const FileLocation& location) {
  location_ = location;
  status_ = FileStatus();
  exists_ = false;
  if (location.Empty() || location.GetAttributes() == INVALID_FILE_ATTRIBUTES) return false;
  exists_ = ReadFileStatus(location.GetNativePath().c_str(), status_);
  return exists_;
}

void FileItem::RequireExists() const {
  if (!exists_) throw FileItemError(location_, 0);
}

std::uint32_t FileItem::Attributes() const {
  RequireExists();
  return status_.attributes;
}

bool FileItem::IsDirectory() const { return (Attributes() & FILE_ATTRIBUTE_DIRECTORY) != 0; }

std::uint64_t FileItem::Size() const {
  RequireExists();
  return status_.size;
}

std::int64_t FileItem::ModificationTime() const {
  RequireExists();
  return status_.modificationTime;
}

void FileItem::SetModificationTime(std::int64_t time) {
  RequireExists();
  std::int64_t seconds = time / 1000000;
  std::int64_t micros = time % 1000000;
  if (micros < 0) {
    micros += 1000000;
    --seconds;
  }
  struct timespec times[2] = {};
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(seconds);
  times[1].tv_nsec = static_cast<long>(micros * 1000);
  if (::utimensat(AT_FDCWD, location_.GetNativePath().c_str(), times, 0) != 0) throw FileItemError(location_, 0);
  status_.modificationTime = time;
}

std::int64_t RoundDownToEvenSeconds(std::int64_t time) noexcept {
  constexpr std::int64_t twoSeconds = 2000000;
  std::int64_t rest = time % twoSeconds;
  if (rest < 0) rest += twoSeconds;
  return time - rest;
}
