// The operations of FileLocation on temporary names and on whole trees.
#include "Shared/Portable/Files/FileAttributes.h"
#include "Shared/Portable/Files/FileIOError.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Files/FileLoop.h"
#include "Shared/Portable/Files/RetryFileOperation.h"
#include "Shared/Portable/Platform/OwnedDescriptor.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Names drawn before a temporary name is given up as taken.
constexpr int TemporaryNameTries = 100;

std::uint32_t LastError() { return static_cast<std::uint32_t>(errno); }

[[noreturn]] void RaiseLocationError(const FileLocation& location, std::uint32_t error) {
  ThrowLocationError(location, error);
  throw FileIOError(location, error);
}

// The first three bytes of the prefix and eight random hexadecimal digits.
std::string TemporaryName(UTF8Ref prefix) {
  thread_local std::mt19937 generator{std::random_device{}()};
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(generator()));
  return std::string(prefix.View().substr(0, 3)) + digits;
}

// Removes everything below the open directory, never through a symbolic
// link: each level is opened relative to its parent with O_NOFOLLOW, so a
// link swapped in for a directory is refused instead of followed. Takes over
// the descriptor.
void EmptyDirectoryAt(int descriptor, const FileLocation& where) {
  std::unique_ptr<DIR, int (*)(DIR*)> directory(::fdopendir(descriptor), ::closedir);
  if (directory == nullptr) {
    const std::uint32_t error = LastError();
    ::close(descriptor);
    RaiseLocationError(where, error);
  }
  // The names are taken first: removing entries during the walk may make it skip some.
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* entry = ::readdir(directory.get())) {
    const std::string_view name(entry->d_name);
    if (name != "." && name != "..") names.emplace_back(name);
  }
  if (errno != 0) RaiseLocationError(where, LastError());

  const int at = ::dirfd(directory.get());
  for (const std::string& name : names) {
    const FileLocation item(where, UTF8Ref(name));
    struct stat status {};
    // An item that cannot be looked at any more is passed over.
    if (::fstatat(at, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISDIR(status.st_mode)) {
      if (::unlinkat(at, name.c_str(), 0) != 0 && errno != ENOENT) RaiseLocationError(item, LastError());
      continue;
    }
    const int sub = ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0) RaiseLocationError(item, LastError());
    // A read-only directory is made writable so that its entries can go.
    if ((status.st_mode & S_IWUSR) == 0) ::fchmod(sub, (status.st_mode & 07777) | S_IWUSR);
    EmptyDirectoryAt(sub, item);
    if (::unlinkat(at, name.c_str(), AT_REMOVEDIR) != 0) throw FileIOError(item, LastError());
  }
}

}  // namespace

FileLocation FileLocation::CreateTemporaryFile(const FileLocation& directory, UTF8Ref prefix, unsigned mode) {
  directory.RequireNotEmpty();
  for (int attempt = 1;; ++attempt) {
    FileLocation file(directory, UTF8Ref(TemporaryName(prefix) + ".tmp"));
    const std::string native = file.GetNativePath();
    OwnedDescriptor fd(::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              static_cast<mode_t>(mode)));
    if (fd.IsOpen()) return file;
    const std::uint32_t error = LastError();
    if (error != EEXIST || attempt == TemporaryNameTries) RaiseLocationError(directory, error);
  }
}

FileLocation FileLocation::CreateTemporaryDirectory(const FileLocation& directory, UTF8Ref prefix) {
  directory.RequireNotEmpty();
  if (directory.GetAttributes() == INVALID_FILE_ATTRIBUTES) throw DirectoryCreateFailed(directory, ENOENT);
  for (int attempt = 1; attempt <= TemporaryNameTries; ++attempt) {
    FileLocation made(directory, UTF8Ref(TemporaryName(prefix)));
    if (::mkdir(made.GetNativePath().c_str(), 0700) == 0) return made;
    const std::uint32_t error = LastError();
    if (error != EEXIST) throw DirectoryCreateFailed(made, error);
  }
  throw DirectoryExists(0);
}

FileLocation FileLocation::CreateTemporaryFileNear(const FileLocation& location, UTF8Ref prefix, unsigned mode) {
  const std::uint32_t attributes = location.GetAttributes();
  const bool isDirectory = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return CreateTemporaryFile(isDirectory ? location : location.GetParent(), prefix, mode);
}

FileLocation FileLocation::CreateTemporaryFileInTempDirectory(UTF8Ref prefix, unsigned mode) {
  const FileLocation directory = TemporaryDirectory();
  directory.CreateDirectories();
  return CreateTemporaryFile(directory, prefix, mode);
}

void FileLocation::CopyDirectoryTree(const FileLocation& target) const {
  RequireNotEmpty();
  target.RequireNotEmpty();
  if (GetAttributes() == INVALID_FILE_ATTRIBUTES || !IsDirectory()) throw DirectoryNotFoundError(*this, 0);
  target.CreateDirectories();
  for (FileLoop loop(*this); loop.HasCurrent(); loop.Next()) {
    const FileItem& item = loop.Current();
    if (!item.Exists()) continue;
    const std::uint32_t attributes = item.Attributes();
    const FileLocation copy(target, loop.CurrentName());
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) loop.CurrentLocation().CopyDirectoryTree(copy);
      continue;
    }
    const FileLocation& source = loop.CurrentLocation();
    RetryFileOperation([&] { source.CopyTo(copy); }, UTF8Ref("CopyFile"), source, &copy, FileRetryLog::Silent());
  }
}

void FileLocation::EmptyExistingDirectory() const {
  RequireNotEmpty();
  const std::uint32_t attributes = GetAttributes();
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    throw DirectoryNotFoundError(*this, 0);
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return;
  const int descriptor = ::open(GetNativePath().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0) RaiseLocationError(*this, LastError());
  EmptyDirectoryAt(descriptor, *this);
}

void FileLocation::DeleteExistingTree() const {
  EmptyExistingDirectory();
  RemoveDirectory();
}

void FileLocation::EmptyDirectory() const {
  RequireNotEmpty();
  if (GetAttributes() != INVALID_FILE_ATTRIBUTES) EmptyExistingDirectory();
}

void FileLocation::DeleteTree() const {
  RequireNotEmpty();
  if (GetAttributes() != INVALID_FILE_ATTRIBUTES) DeleteExistingTree();
}
