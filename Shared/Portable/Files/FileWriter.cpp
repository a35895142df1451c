#include "Shared/Portable/Files/FileWriter.h"

#include "Shared/Portable/Files/FileIOError.h"
#include "Shared/Portable/Files/FileReadingPath.h"

#include <cerrno>
#include <unistd.h>

#include <limits>

FileWriter::FileWriter(WindowsPlatform::FileWritingPath& path, std::uint64_t position)
    : path_(&path), position_(position) {}

DataWriter& FileWriter::Write(ConstData range) {
  const FileLocation& location = path_->Location();
  std::uint64_t position = position_;
  while (!range.Empty()) {
    if (position > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()))
      throw FileSeekError(location, 0);
    const ssize_t written = ::pwrite(path_->Descriptor(), range.begin, range.Length(), static_cast<off_t>(position));
    if (written < 0) {
      if (errno == EINTR) continue;
      const auto error = static_cast<std::uint32_t>(errno);
      ThrowWriteError(location, error);
      throw FileIOError(location, error);
    }
    if (written == 0) throw FileIOError(location, 0);
    range.begin += written;
    position += static_cast<std::uint64_t>(written);
  }
  position_ = position;
  return *this;
}
