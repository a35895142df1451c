#include "Shared/Portable/Zendrel/OpenSSL/FileBIO.h"

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Platform/OwnedDescriptor.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

// Constants only.
#include <openssl/bio.h>
#include <openssl/err.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

// Queues the system's reason, as the library's own file BIOs do.
void QueueSystemError(int error) {
  Crypto::ERR_new();
  Crypto::ERR_set_debug(__FILE__, __LINE__, __func__);
  Crypto::ERR_set_error(ERR_LIB_SYS, error, nullptr);
}

template <class Failure>
AutoBIO BIOOver(OwnedDescriptor descriptor) {
  AutoBIO bio(Crypto::BIO_new_fd(descriptor.Get(), BIO_CLOSE));
  if (!bio) throw Failure();
  descriptor.Release();
  return bio;
}

template <class Failure>
OwnedDescriptor Open(const std::string& path, int flags, mode_t mode = 0) {
  OwnedDescriptor descriptor(::open(path.c_str(), flags | O_CLOEXEC, mode));
  if (!descriptor.IsOpen()) {
    QueueSystemError(errno);
    throw Failure();
  }
  return descriptor;
}

bool OwnedBySafeAccount(const struct stat& status) { return status.st_uid == 0 || status.st_uid == ::geteuid(); }

[[noreturn]] void Refuse(const std::string& path, const char* reason) {
  throw UntrustedAnchorFile(
      FormatUString("Refused to read trust anchors from {p}: {e}", UTF8Ref(path), UTF8Ref(std::string_view(reason))));
}

}  // namespace

AutoBIO OpenFileBIOForReading(const FileLocation& location) {
  return BIOOver<BIO_read_filenameFailed>(Open<BIO_read_filenameFailed>(location.GetNativePath(), O_RDONLY));
}

AutoBIO OpenFileBIOForWriting(const FileLocation& location) {
  OwnedDescriptor descriptor =
      Open<BIO_write_filenameFailed>(location.GetNativePath(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
  if (::fchmod(descriptor.Get(), 0600) != 0) {
    QueueSystemError(errno);
    throw BIO_write_filenameFailed();
  }
  return BIOOver<BIO_write_filenameFailed>(std::move(descriptor));
}

AutoBIO OpenTrustAnchorFileBIO(const FileLocation& location) {
  const std::string path = location.GetNativePath();
  OwnedDescriptor descriptor = Open<BIO_read_filenameFailed>(path, O_RDONLY | O_NOFOLLOW);
  struct stat file {};
  if (::fstat(descriptor.Get(), &file) != 0 || !S_ISREG(file.st_mode)) Refuse(path, "not a regular file");
  if (!OwnedBySafeAccount(file)) Refuse(path, "owned by another account");
  if ((file.st_mode & (S_IWGRP | S_IWOTH)) != 0) Refuse(path, "writable by group or others");
  const std::string directoryPath = location.GetParent().GetNativePath();
  struct stat directory {};
  if (::stat(directoryPath.empty() ? "." : directoryPath.c_str(), &directory) != 0)
    Refuse(path, "its directory cannot be examined");
  if (!OwnedBySafeAccount(directory)) Refuse(path, "its directory is owned by another account");
  if ((directory.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (directory.st_mode & S_ISVTX) == 0)
    Refuse(path, "its directory is writable by group or others");
  return BIOOver<BIO_read_filenameFailed>(std::move(descriptor));
}
