#include "Shared/Portable/Files/FileItem.h"

#include "Shared/Portable/Files/FileIOError.h"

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
