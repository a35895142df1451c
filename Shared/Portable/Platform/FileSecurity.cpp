#include "Shared/Portable/Platform/FileSecurity.h"

#include "Shared/Portable/Files/FileIOError.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Platform/OwnedDescriptor.h"
#include "Shared/Portable/Platform/Privilege.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The mode a changed item gets: the owner's grants, plus, when the other
// grants are merged rather than replaced, what the item had besides.
mode_t AppliedMode(const struct stat& status, bool replace) {
  mode_t owner = S_IRUSR | S_IWUSR;
  owner |= S_ISDIR(status.st_mode) ? S_IXUSR : (status.st_mode & S_IXUSR);
  if (replace) return owner;
  return (status.st_mode & 07777 & ~S_IRWXU) | owner;
}

// An O_PATH descriptor can neither be read nor given a mode; its entry in
// /proc names exactly the item it was opened on, symbolic link or not.
bool SetModeOfDescriptor(int descriptor, mode_t mode) {
  const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
  return ::chmod(self.c_str(), mode) == 0;
}

bool GiveToProcessAccount(int descriptor, const struct stat& status) {
  const uid_t account = ::geteuid();
  if (status.st_uid == account) return true;
  const auto chownToAccount = [&] {
    return ::fchownat(descriptor, "", account, static_cast<gid_t>(-1), AT_EMPTY_PATH) == 0;
  };
  if (chownToAccount()) return true;
  return errno == EPERM && EnablePrivilege("SeTakeOwnershipPrivilege") && chownToAccount();
}

// The file layer's error for a failed call on the location.
[[noreturn]] void RaiseLocationError(const FileLocation& location, int error) {
  ThrowLocationError(location, static_cast<std::uint32_t>(error));
  throw FileIOError(location, static_cast<std::uint32_t>(error));
}

}  // namespace

void FileSecurity::CreateFile(WindowsPlatform::FileWritingPath& file, const FileLocation& location) const {
  file.CreateNew(location, FileMode);
  // The umask may have taken bits away; it can never have added any, so the
  // file was never open to others.
  if (::fchmod(file.Descriptor(), FileMode) != 0) {
    const int error = errno;
    try {
      file.Close();
    } catch (const FileIOError&) {
    }
    ::unlink(location.GetNativePath().c_str());
    ThrowOpenError(location, static_cast<std::uint32_t>(error));
    throw FileIOError(location, static_cast<std::uint32_t>(error));
  }
}

void FileSecurity::CreateDirectory(const FileLocation& location) const {
  if (location.Empty()) throw EmptyFileLocationError();
  const std::string native = location.GetNativePath();
  if (::mkdir(native.c_str(), DirectoryMode) != 0) RaiseLocationError(location, errno);
  // Opened without following a link: a name swapped since the mkdir is
  // refused rather than changed.
  const OwnedDescriptor directory(::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!directory.IsOpen() || ::fchmod(directory.Get(), DirectoryMode) != 0) {
    const int error = errno;
    if (directory.IsOpen()) ::rmdir(native.c_str());
    RaiseLocationError(location, error);
  }
}

void FileSecurity::ApplyToFile(const FileLocation& location, bool replace) const noexcept {
  try {
    if (location.Empty()) return;
    const OwnedDescriptor item(::open(location.GetNativePath().c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (!item.IsOpen() || ::fstat(item.Get(), &status) != 0) return;
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) return;
    if (!GiveToProcessAccount(item.Get(), status)) return;
    // A change of owner clears the set-id bits of a file: merge what is left.
    if (::fstat(item.Get(), &status) != 0) return;
    SetModeOfDescriptor(item.Get(), AppliedMode(status, replace));
  } catch (...) {
  }
}
