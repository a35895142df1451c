#include "Shared/Portable/Files/FileLocation.h"

#include "Shared/Portable/Files/FileAttributes.h"
#include "Shared/Portable/Files/FileIOError.h"
#include "Shared/Portable/Files/FileLoop.h"
#include "Shared/Portable/Files/FileName.h"
#include "Shared/Portable/Files/RetryFileOperation.h"
#include "Shared/Portable/Platform/OwnedDescriptor.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

UTF8Ref WithoutTrailingSeparator(UTF8Ref text) {
  if (text.Length() > 1 && IsSeparator(text.end[-1])) --text.end;
  return text;
}

bool HasSeparator(UTF8Ref text) { return std::ranges::any_of(text.View(), IsSeparator); }

bool HasDirectoryBit(std::uint32_t attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::uint32_t LastError() { return static_cast<std::uint32_t>(errno); }

// For a system call that failed on a location: its errno through the mapping,
// which raises for every code but 0.
[[noreturn]] void RaiseLocationError(const FileLocation& location, std::uint32_t error) {
  ThrowLocationError(location, error);
  throw FileIOError(location, error);
}

// Removes the temporary copy unless the copy was completed.
class TemporaryCopy {
public:
  explicit TemporaryCopy(std::string path) : path_(std::move(path)) {}
  TemporaryCopy(const TemporaryCopy&) = delete;
  TemporaryCopy& operator=(const TemporaryCopy&) = delete;
  ~TemporaryCopy() {
    if (!kept_) ::unlink(path_.c_str());
  }
  const std::string& Path() const noexcept { return path_; }
  void Keep() noexcept { kept_ = true; }

private:
  std::string path_;
  bool kept_ = false;
};

bool WriteAll(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, bytes, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) {
      errno = EIO;
      return false;
    }
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}

// Moves a regular file to another file system: its bytes, permission bits and
// times go into a new file beside the target, which then replaces the target
// in one step, so the target is never seen half-written. The source is
// removed last. False with errno set on failure; the source then stays.
bool CopyAcrossFileSystems(const std::string& source, const std::string& target) {
  OwnedDescriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (!in.IsOpen()) return false;
  struct stat status {};
  if (::fstat(in.Get(), &status) != 0) return false;
  if (!S_ISREG(status.st_mode)) {
    errno = EXDEV;
    return false;
  }

  std::string pattern = target + ".moveXXXXXX";
  OwnedDescriptor out(::mkostemp(pattern.data(), O_CLOEXEC));
  if (!out.IsOpen()) return false;
  TemporaryCopy copy(pattern);
  if (::fchmod(out.Get(), status.st_mode & 07777) != 0) return false;

  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(in.Get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) break;
    if (!WriteAll(out.Get(), buffer, static_cast<std::size_t>(got))) return false;
  }
  const struct timespec times[2] = {status.st_atim, status.st_mtim};
  if (::futimens(out.Get(), times) != 0 || ::fsync(out.Get()) != 0 || !out.Close()) return false;
  if (::rename(copy.Path().c_str(), target.c_str()) != 0) return false;
  copy.Keep();
  return ::unlink(source.c_str()) == 0;
}

// Names drawn before a temporary name is given up as taken.
constexpr int TemporaryNameTries = 100;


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

FileLocation::FileLocation(UTF8Ref text) : path_(WithoutTrailingSeparator(text)) {}

FileLocation::FileLocation(ConstData text) : FileLocation(UTF8Ref::FromData(text)) {}

FileLocation::FileLocation(const AutoUString<UTF8>& text) : FileLocation(text.Ref()) {}

FileLocation::FileLocation(const FileLocation& base, UTF8Ref relative) {
  base.RequireNotEmpty();
  while (!relative.Empty() && IsSeparator(*relative.begin)) ++relative.begin;
  while (!relative.Empty() && IsSeparator(relative.end[-1])) --relative.end;
  path_ = base.path_;
  if (relative.Empty()) return;
  if (!IsSeparator(path_.End()[-1])) path_.Append('/');
  path_.Append(relative);
}

FileLocation FileLocation::Child(const FileName& name) const { return FileLocation(*this, name.Text()); }

void FileLocation::RequireNotEmpty() const {
  if (Empty()) throw EmptyFileLocationError();
}

bool FileLocation::TryNativePath(std::string& native) const {
  native.assign(path_.View());
  if (native.find('\0') != std::string::npos) return false;
  std::ranges::replace(native, '\\', '/');
  return true;
}

std::string FileLocation::GetNativePath() const {
  std::string native;
  if (!TryNativePath(native)) throw DirectoryNotFoundError(*this, EINVAL);
  return native;
}

bool FileLocation::IsRoot() const {
  RequireNotEmpty();
  return path_.Length() == 1 && IsSeparator(*path_.Begin());
}

FileLocation FileLocation::GetParent() const {
  if (!Empty() && IsRoot()) throw RootHasNoParent(*this, 0);
  RequireNotEmpty();
  const std::string_view text = path_.View();
  const std::size_t last = text.find_last_of("/\\");
  if (last == std::string_view::npos) throw InvalidFileLocation(*this, 0);
  // The root keeps the separator the text was written with.
  if (last == 0) return FileLocation(UTF8Ref(text.substr(0, 1)));
  return FileLocation(UTF8Ref(text.substr(0, last)));
}

std::uint32_t FileLocation::GetAttributes() const noexcept {
  std::uint32_t error = 0;
  return LookUp(error);
}

std::uint32_t FileLocation::LookUp(std::uint32_t& error) const noexcept {
  error = 0;
  if (Empty()) return INVALID_FILE_ATTRIBUTES;
  try {
    std::string native;
    FileStatus status;
    if (!TryNativePath(native)) {
      error = EINVAL;
      return INVALID_FILE_ATTRIBUTES;
    }
    if (!ReadFileStatus(native.c_str(), status)) {
      error = LastError();
      return INVALID_FILE_ATTRIBUTES;
    }
    return status.attributes;
  } catch (...) {
    error = ENOMEM;  // the native text could not be allocated
    return INVALID_FILE_ATTRIBUTES;
  }
}

void FileLocation::CreateDirectory(unsigned mode) const {
  RequireNotEmpty();
  const std::uint32_t attributes = GetAttributes();
  if (HasDirectoryBit(attributes)) return;
  if (attributes != INVALID_FILE_ATTRIBUTES) throw DirectoryNotFoundError(*this, 0);
  const std::string native = GetNativePath();
  if (::mkdir(native.c_str(), static_cast<mode_t>(mode)) == 0) return;
  const std::uint32_t error = LastError();
  // Another process may have made it since the look-up.
  if (error == EEXIST && HasDirectoryBit(GetAttributes())) return;
  RaiseLocationError(*this, error);
}

void FileLocation::CreateDirectories() const {
  RequireNotEmpty();
  const std::uint32_t attributes = GetAttributes();
  if (HasDirectoryBit(attributes)) return;
  if (attributes != INVALID_FILE_ATTRIBUTES) throw FileFoundError(*this, 0);
  // A relative single element has no parent of its own to make.
  if (!IsRoot() && HasSeparator(path_.Ref())) GetParent().CreateDirectories();
  CreateDirectory();
}

void FileLocation::MoveTo(const FileLocation& target) const { MoveWithReplace(target, true); }

void FileLocation::Rename(const FileLocation& target) const { MoveWithReplace(target, false); }

void FileLocation::MoveWithReplace(const FileLocation& target, bool replace) const {
  RequireNotEmpty();
  target.RequireNotEmpty();
  const std::uint32_t sourceAttributes = GetAttributes();
  if (sourceAttributes == INVALID_FILE_ATTRIBUTES) throw FileNotFoundError(*this, ENOENT);
  const std::uint32_t targetAttributes = target.GetAttributes();
  if (targetAttributes != INVALID_FILE_ATTRIBUTES) {
    if (!replace) throw FileFoundError(target, 0);
    if (HasDirectoryBit(sourceAttributes) != HasDirectoryBit(targetAttributes)) {
      if (HasDirectoryBit(sourceAttributes)) throw DirectoryFoundError(*this, 0);
      throw DirectoryFoundError(target, 0);
    }
  }
  const std::string source = GetNativePath();
  const std::string destination = target.GetNativePath();
  // Without replacing, the check above and the move must be one step: a
  // target that appears in between is not overwritten.
  int moved = replace ? ::rename(source.c_str(), destination.c_str())
                      : ::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE);
  // A file system that cannot refuse to replace: the look-up above has to do.
  if (moved != 0 && !replace && errno == EINVAL) moved = ::rename(source.c_str(), destination.c_str());
  if (moved == 0) return;
  std::uint32_t error = LastError();
  if (error == EEXIST && !replace) throw FileFoundError(target, 0);
  if (error == EXDEV && !replace && target.GetAttributes() != INVALID_FILE_ATTRIBUTES)
    throw FileFoundError(target, 0);
  if (error == EXDEV && !HasDirectoryBit(sourceAttributes)) {
    if (CopyAcrossFileSystems(source, destination)) return;
    error = LastError();
  }
  throw FileMoveError(*this, target, error);
}

void FileLocation::DeleteFile() const {
  RequireNotEmpty();
  std::uint32_t error = 0;
  const std::uint32_t attributes = LookUp(error);
  if (attributes == INVALID_FILE_ATTRIBUTES) throw FileNotFoundError(*this, error);
  if (HasDirectoryBit(attributes)) throw FileNotFoundError(*this, 0);
  if (::unlink(GetNativePath().c_str()) != 0) RaiseLocationError(*this, LastError());
}

void FileLocation::RemoveDirectory() const {
  RequireNotEmpty();
  const std::uint32_t attributes = GetAttributes();
  if (!HasDirectoryBit(attributes)) throw DirectoryNotFoundError(*this, 0);
  const std::string native = GetNativePath();
  // A link is removed itself, never what it leads to.
  const bool isLink = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  if ((isLink ? ::unlink(native.c_str()) : ::rmdir(native.c_str())) != 0) throw FileIOError(*this, LastError());
}

void FileLocation::ForceRemove() const {
  RequireNotEmpty();
  std::uint32_t error = 0;
  const std::uint32_t attributes = LookUp(error);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // Only an item that is not there is no error; one that cannot be looked
    // up (a search permission missing) would otherwise stay while the caller
    // believes it gone.
    if (error == ENOENT || error == ENOTDIR) return;
    RaiseLocationError(*this, error);
  }
  if (HasDirectoryBit(attributes))
    RemoveDirectory();
  else
    DeleteFile();
}

bool FileLocation::IsDirectory() const {
  const std::uint32_t attributes = GetAttributes();
  if (attributes == INVALID_FILE_ATTRIBUTES) throw InvalidFileAttrs();
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

FileName FileLocation::LastComponent() const {
  const std::string_view text = path_.View();
  const std::size_t last = text.find_last_of("/\\");
  return FileName(UTF8Ref(last == std::string_view::npos ? text : text.substr(last + 1)));
}

bool FileLocation::Contains(const FileLocation& other) const {
  RequireNotEmpty();
  other.RequireNotEmpty();
  FileLocation step = other;
  for (;;) {
    if (step == *this) return true;
    if (step.IsRoot() || !HasSeparator(step.path_.Ref())) return false;
    step = step.GetParent();
  }
}

bool FileLocation::IsAncestorOf(const FileLocation& other) const { return !(*this == other) && Contains(other); }

FileLocation FileLocation::TemporaryDirectory() {
  const char* directory = std::getenv("TMPDIR");
  if (directory == nullptr || *directory == '\0') directory = "/tmp";
  return FileLocation(UTF8Ref(std::string_view(directory)));
}

void FileLocation::CreateFile(bool mustBeNew, unsigned mode) const {
  RequireNotEmpty();
  const std::string native = GetNativePath();
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (mustBeNew ? O_EXCL : 0);
  OwnedDescriptor fd(::open(native.c_str(), flags, static_cast<mode_t>(mode)));
  if (fd.IsOpen()) return;
  const std::uint32_t error = LastError();
  if (error == EEXIST) throw FileExists(*this, error);
  throw FileCreateFailed(*this, error);
}

void FileLocation::CopyTo(const FileLocation& target) const {
  RequireNotEmpty();
  target.RequireNotEmpty();
  if (GetAttributes() == INVALID_FILE_ATTRIBUTES) throw FileNotFoundError(*this, ENOENT);
  const std::string source = GetNativePath();
  const std::string destination = target.GetNativePath();

  OwnedDescriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!in.IsOpen()) {
    const std::uint32_t error = LastError();
    if (error == ENOENT) throw FileNotFoundError(*this, error);
    throw FileCopyError(*this, target, error);
  }
  struct stat status {};
  if (::fstat(in.Get(), &status) != 0) throw FileCopyError(*this, target, LastError());
  if (!S_ISREG(status.st_mode)) throw FileCopyError(*this, target, S_ISDIR(status.st_mode) ? EISDIR : EACCES);

  OwnedDescriptor out(::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                             static_cast<mode_t>(status.st_mode & 0777)));
  if (!out.IsOpen()) {
    const std::uint32_t error = LastError();
    if (error == EEXIST) throw FileFoundError(target, error);
    throw FileCopyError(*this, target, error);
  }
  // From here on the target is ours: a failed copy removes it.
  TemporaryCopy copy(destination);
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(in.Get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw FileCopyError(*this, target, LastError());
    }
    if (got == 0) break;
    if (!WriteAll(out.Get(), buffer, static_cast<std::size_t>(got))) throw FileCopyError(*this, target, LastError());
  }
  const struct timespec times[2] = {status.st_atim, status.st_mtim};
  if (::futimens(out.Get(), times) != 0 || !out.Close()) throw FileCopyError(*this, target, LastError());
  copy.Keep();
}

void FileLocation::CopyReplacing(const FileLocation& target) const {
  if (GetAttributes() != INVALID_FILE_ATTRIBUTES) target.ForceRemove();
  CopyTo(target);
}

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
