#include "Shared/Portable/Zendrel/OpenSSL/PrivateKeyFile.h"

#include "Shared/Portable/Files/FileIOError.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Files/FileReader.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Platform/DataProtection.h"
#include "Shared/Portable/Platform/OwnedDescriptor.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoBIO.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/PipelineBIO.h"
#include "Shared/Portable/Zendrel/OpenSSL/PrivateKey.h"

#include <cerrno>
#include <fcntl.h>
#include <string.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Key bytes wiped when they go out of scope.
template <class Bytes>
struct Wiped {
  Bytes bytes;
  ~Wiped() {
    if (!bytes.empty()) explicit_bzero(bytes.data(), bytes.size());
  }
};

[[noreturn]] void Raise(void (*thrower)(const FileLocation&, std::uint32_t), const FileLocation& location) {
  const auto code = static_cast<std::uint32_t>(errno != 0 ? errno : EIO);
  thrower(location, code);
  throw FileIOError(location, code);
}

void WriteAll(int descriptor, const FileLocation& location, const std::uint8_t* from, std::size_t length) {
  while (length > 0) {
    const ssize_t put = ::write(descriptor, from, length);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) Raise(ThrowWriteError, location);
    from += put;
    length -= static_cast<std::size_t>(put);
  }
}

// Removes the temporary file unless the move took it over.
struct TemporaryFile {
  FileLocation location;
  bool moved = false;
  ~TemporaryFile() {
    if (!moved) ::unlink(location.GetNativePath().c_str());
  }
};

}  // namespace

AutoEVPKey ReadPrivateKeyFile(const FileLocation& location, bool protectedFile) {
  WindowsPlatform::FileReadingPath path(location);
  FileReader reader(path);
  if (reader.Size() > MaximumPrivateKeyFileSize) throw ReadPrivateKeyFailed();
  Wiped<std::vector<std::uint8_t>> stored{std::vector<std::uint8_t>(static_cast<std::size_t>(reader.Size()))};
  reader.Read(MutableData(stored.bytes.data(), stored.bytes.data() + stored.bytes.size()));
  if (!protectedFile) {
    const AutoBIO bio = NewMemoryBIO(ConstData(stored.bytes.data(), stored.bytes.data() + stored.bytes.size()));
    return ReadPrivateKey(bio.get(), ConstData());
  }
  const Wiped<std::vector<std::uint8_t>> pem{
      UnprotectData(ConstData(stored.bytes.data(), stored.bytes.data() + stored.bytes.size()))};
  const AutoBIO bio = NewMemoryBIO(ConstData(pem.bytes.data(), pem.bytes.data() + pem.bytes.size()));
  return ReadPrivateKey(bio.get(), ConstData());
}

void WritePrivateKeyFile(const EVP_PKEY* key, const FileLocation& target, bool protect) {
  Wiped<std::string> pem;
  {
    StringReceiver receiver(pem.bytes);
    receiver.Start();
    const AutoBIO bio = NewDataWriterBIO(receiver);
    WritePrivateKey(bio.get(), key, nullptr, ConstData());
    FlushBIO(bio.get());
  }
  Wiped<std::vector<std::uint8_t>> bytes;
  if (protect)
    bytes.bytes = ProtectData(ConstData(pem.bytes));
  else
    bytes.bytes.assign(pem.bytes.begin(), pem.bytes.end());

  TemporaryFile temporary{FileLocation::CreateTemporaryFile(target.GetParent(), "TempSecurePrivateKey", 0600)};
  {
    const std::string path = temporary.location.GetNativePath();
    errno = 0;
    const OwnedDescriptor file(::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC));
    if (!file.IsOpen()) Raise(ThrowOpenError, temporary.location);
    // The file was created 0600; this makes sure no umask or inherited
    // default let anyone else in before the key is written.
    if (::fchmod(file.Get(), S_IRUSR | S_IWUSR) != 0) Raise(ThrowOpenError, temporary.location);
    WriteAll(file.Get(), temporary.location, bytes.bytes.data(), bytes.bytes.size());
    if (::fsync(file.Get()) != 0) Raise(ThrowFlushError, temporary.location);
  }
  temporary.location.MoveTo(target);
  temporary.moved = true;
}
