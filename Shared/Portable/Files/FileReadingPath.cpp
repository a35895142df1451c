#include "Shared/Portable/Files/FileReadingPath.h"

#include "Shared/Portable/Files/FileAttributes.h"
#include "Shared/Portable/Files/FileIOError.h"
#include "Shared/Portable/Files/RetryFileOperation.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <string>
#include <utility>

namespace WindowsPlatform {

namespace {

std::uint32_t LastError() { return static_cast<std::uint32_t>(errno); }

[[noreturn]] void RaiseOpenError(const FileLocation& location, std::uint32_t error) {
  ThrowOpenError(location, error);
  throw FileIOError(location, error);
}

// Opening without blocking keeps a named pipe from stalling the open until a
// peer appears; the check for a plain file then refuses it.
constexpr int CommonFlags = O_CLOEXEC | O_NONBLOCK;
constexpr int WritingFlags = O_RDWR | O_NOFOLLOW | CommonFlags;

}  // namespace

FileReadingPath::FileReadingPath(const FileLocation& location, bool allowWriters) { Open(location, allowWriters); }

FileReadingPath::~FileReadingPath() = default;

void FileReadingPath::Open(const FileLocation& location, bool /*allowWriters*/) {
  OpenWithFlags(location, O_RDONLY | CommonFlags, 0);
}

void FileReadingPath::OpenWithFlags(const FileLocation& location, int flags, unsigned mode) {
  if (location.Empty()) {
    Close();
    location_ = location;
    throw EmptyFileLocationError();
  }
  const std::string native = location.GetNativePath();
  OpenAtWithFlags(AT_FDCWD, native.c_str(), location, flags, mode);
}

void FileReadingPath::OpenAtWithFlags(int directory, const char* name, const FileLocation& location, int flags,
                                      unsigned mode) {
  Close();
  location_ = location;
  int opened = -1;
  do {
    opened = ::openat(directory, name, flags, static_cast<mode_t>(mode));
  } while (opened < 0 && errno == EINTR);
  if (opened < 0) RaiseOpenError(location, LastError());
  OwnedDescriptor fd(opened);

  struct stat status {};
  std::uint32_t error = 0;
  if (::fstat(fd.Get(), &status) != 0)
    error = LastError();
  else if (!S_ISREG(status.st_mode))
    error = EACCES;
  else if (const int fileFlags = ::fcntl(fd.Get(), F_GETFL);
           fileFlags < 0 || ::fcntl(fd.Get(), F_SETFL, fileFlags & ~O_NONBLOCK) != 0)
    error = LastError();
  if (error != 0) RaiseOpenError(location, error);
  fd_ = std::move(fd);
}

void FileReadingPath::Close() {
  if (!fd_.IsOpen()) return;
  // The descriptor is released even when close reports a failure.
  if (!fd_.Close() && errno != EINTR) RaiseOpenError(location_, LastError());
}

std::uint64_t FileReadingPath::Size() const {
  struct stat status {};
  if (::fstat(fd_.Get(), &status) != 0) RaiseOpenError(location_, LastError());
  return static_cast<std::uint64_t>(status.st_size);
}

void FileWritingPath::OpenExisting(const FileLocation& location) {
  if (!location.Empty() && location.GetAttributes() == INVALID_FILE_ATTRIBUTES) throw FileNotFoundError(location, 0);
  OpenWithFlags(location, WritingFlags, 0);
}

void FileWritingPath::OpenAlways(const FileLocation& location, unsigned mode) {
  OpenWithFlags(location, WritingFlags | O_CREAT, mode);
}

void FileWritingPath::CreateNew(const FileLocation& location, unsigned mode) {
  OpenWithFlags(location, WritingFlags | O_CREAT | O_EXCL, mode);
}

void FileWritingPath::CreateAlways(const FileLocation& location, unsigned mode) {
  OpenWithFlags(location, WritingFlags | O_CREAT | O_TRUNC, mode);
}

void FileWritingPath::CreateAlwaysIn(int directory, const char* name, const FileLocation& location, unsigned mode) {
  OpenAtWithFlags(directory, name, location, WritingFlags | O_CREAT | O_TRUNC, mode);
}

void FileWritingPath::Flush() {
  if (::fsync(Descriptor()) == 0) return;
  const std::uint32_t error = LastError();
  ThrowFlushError(Location(), error);
  throw FileIOError(Location(), error);
}

void FileWritingPath::FlushOnBrokenFilesystems(FileRetryLog& log) {
  RetryFileOperation([this] { Flush(); }, UTF8Ref("FlushOnBrokenFilesystems"), Location(), nullptr, log,
                     FileRetryPolicy::Flush());
}

void FileWritingPath::SetSize(std::uint64_t size) {
  if (size > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) throw FileSeekError(Location(), 0);
  int result = 0;
  do {
    result = ::ftruncate(Descriptor(), static_cast<off_t>(size));
  } while (result != 0 && errno == EINTR);
  if (result == 0) return;
  const std::uint32_t error = LastError();
  ThrowFlushError(Location(), error);
  throw FileIOError(Location(), error);
}

}  // namespace WindowsPlatform
