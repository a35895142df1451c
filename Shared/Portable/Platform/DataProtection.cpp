#include "Shared/Portable/Platform/DataProtection.h"

#include "Shared/Portable/Files/FileIOError.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Platform/OwnedDescriptor.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The key bytes, wiped when they go out of scope.
class MachineKey {
public:
  MachineKey() = default;
  MachineKey(const MachineKey&) = delete;
  MachineKey& operator=(const MachineKey&) = delete;
  ~MachineKey() { OPENSSL_cleanse(bytes_.data(), bytes_.size()); }

  std::uint8_t* Data() noexcept { return bytes_.data(); }
  const std::uint8_t* Data() const noexcept { return bytes_.data(); }

private:
  std::array<std::uint8_t, MachineKeyLength> bytes_{};
};

struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* context) const noexcept { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

CipherContext NewCipherContext() {
  CipherContext context(EVP_CIPHER_CTX_new());
  if (!context) throw DataProtectionFailure("Cannot create a cipher context");
  return context;
}

int CipherLength(std::size_t length) {
  if (length > static_cast<std::size_t>(INT_MAX)) throw RequiredValueWouldOverflow();
  return static_cast<int>(length);
}

FileLocation Location(const std::string& path) { return FileLocation(ConstData(path)); }

// Raises the file layer's error for the failed call's errno, read before
// anything else can change it.
[[noreturn]] void ThrowFileError(void (*thrower)(const FileLocation&, std::uint32_t), const std::string& path) {
  const auto code = static_cast<std::uint32_t>(errno);
  thrower(Location(path), code);
  throw FileIOError(Location(path), code);  // the thrower raises for every code but 0
}

[[noreturn]] void RefuseKeyFile(const std::string& path, const char* reason) {
  throw MachineKeyUnusable(FormatUString("The machine key file {path} {reason}", std::string_view(path), std::string_view(reason)));
}

// Reads the whole of a descriptor's bytes into the range, which must be filled
// exactly.
void ReadExactly(int descriptor, const std::string& path, std::uint8_t* into, std::size_t length) {
  while (length > 0) {
    const ssize_t got = read(descriptor, into, length);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ThrowFileError(ThrowReadError, path);
    if (got == 0) RefuseKeyFile(path, "was cut short while it was read");
    into += got;
    length -= static_cast<std::size_t>(got);
  }
}

void WriteExactly(int descriptor, const std::string& path, const std::uint8_t* from, std::size_t length) {
  while (length > 0) {
    const ssize_t put = write(descriptor, from, length);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) ThrowFileError(ThrowWriteError, path);
    from += put;
    length -= static_cast<std::size_t>(put);
  }
}

// Reads the key file; false when there is none. A symbolic link in its place
// is refused by the open (ELOOP), so the key never comes from elsewhere.
bool TryReadMachineKey(const std::string& path, MachineKey& key) {
  const OwnedDescriptor file(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (file.Get() < 0) {
    if (errno == ENOENT) return false;
    ThrowFileError(ThrowOpenError, path);
  }
  struct stat info {};
  if (fstat(file.Get(), &info) != 0) ThrowFileError(ThrowOpenError, path);
  if (!S_ISREG(info.st_mode)) RefuseKeyFile(path, "is not a regular file");
  if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) RefuseKeyFile(path, "may be read or changed by other accounts");
  if (info.st_size != static_cast<off_t>(MachineKeyLength)) RefuseKeyFile(path, "does not hold a 32-byte key");
  ReadExactly(file.Get(), path, key.Data(), MachineKeyLength);
  return true;
}

std::string ParentOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

void SyncDirectory(const std::string& directory) {
  const OwnedDescriptor handle(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (handle.Get() < 0 || fsync(handle.Get()) != 0)
    ThrowFileError(ThrowFlushError, directory);
}

// Makes the key file unless another process or thread makes it first. The key
// is written and synced under a temporary name (created exclusively, mode
// 0600) and then linked to the key's name, which fails when that name exists:
// a reader never sees a partly written key, and when several create at once
// exactly one key wins, which all of them then read.
void CreateMachineKey(const std::string& path) {
  const std::string directory = ParentOf(path);
  Location(directory).CreateDirectories();

  std::string temporary = path + ".XXXXXX";
  const OwnedDescriptor file(mkostemp(temporary.data(), O_CLOEXEC));
  if (file.Get() < 0) ThrowFileError(ThrowOpenError, path);
  struct TemporaryName {
    const std::string& name;
    ~TemporaryName() { unlink(name.c_str()); }
  } removeTemporary{temporary};

  if (fchmod(file.Get(), S_IRUSR | S_IWUSR) != 0)
    ThrowFileError(ThrowOpenError, temporary);
  MachineKey key;
  if (RAND_bytes(key.Data(), static_cast<int>(MachineKeyLength)) != 1)
    throw DataProtectionFailure("No random bytes for a new machine key");
  WriteExactly(file.Get(), temporary, key.Data(), MachineKeyLength);
  if (fsync(file.Get()) != 0) ThrowFileError(ThrowFlushError, temporary);

  if (link(temporary.c_str(), path.c_str()) != 0) {
    if (errno == EEXIST) return;  // another creator won; its key is the one
    ThrowFileError(ThrowWriteError, path);
  }
  SyncDirectory(directory);
}

void LoadMachineKey(MachineKey& key, bool createWhenMissing) {
  const std::string path = MachineKeyPath();
  if (TryReadMachineKey(path, key)) return;
  if (!createWhenMissing) ThrowOpenError(Location(path), ENOENT);
  CreateMachineKey(path);
  if (!TryReadMachineKey(path, key)) ThrowOpenError(Location(path), ENOENT);
}

}  // namespace

std::string MachineKeyPath() {
  const char* configured = std::getenv(MachineKeyPathVariable);
  return configured != nullptr && configured[0] != '\0' ? std::string(configured) : std::string(DefaultMachineKeyPath);
}

bool HasProtectedDataLayout(ConstData sealed) noexcept {
  return sealed.Length() >= ProtectedDataOverhead && sealed.begin[0] == ProtectedDataVersion;
}

std::vector<std::uint8_t> ProtectData(ConstData plain) {
  const int plainLength = CipherLength(plain.Length());
  MachineKey key;
  LoadMachineKey(key, true);

  std::vector<std::uint8_t> sealed(ProtectedDataOverhead + plain.Length());
  std::uint8_t* const version = sealed.data();
  std::uint8_t* const nonce = version + 1;
  std::uint8_t* const ciphertext = nonce + ProtectedDataNonceLength;
  std::uint8_t* const tag = ciphertext + plain.Length();
  *version = ProtectedDataVersion;
  if (RAND_bytes(nonce, static_cast<int>(ProtectedDataNonceLength)) != 1)
    throw DataProtectionFailure("No random bytes for a nonce");

  const CipherContext context = NewCipherContext();
  int written = 0;
  int finalWritten = 0;
  // An update with no bytes is skipped: the cipher would take a null input
  // range for the end of the data.
  const bool sealedWell =
      EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.Data(), nonce) == 1 &&
      EVP_EncryptUpdate(context.get(), nullptr, &written, version, 1) == 1 &&
      (plainLength == 0 || EVP_EncryptUpdate(context.get(), ciphertext, &written, plain.begin, plainLength) == 1) &&
      EVP_EncryptFinal_ex(context.get(), ciphertext + (plainLength == 0 ? 0 : written), &finalWritten) == 1 &&
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(ProtectedDataTagLength), tag) == 1;
  if (!sealedWell) throw DataProtectionFailure("AES-256-GCM sealing failed");
  return sealed;
}

std::vector<std::uint8_t> UnprotectData(ConstData sealed) {
  if (sealed.Length() < ProtectedDataOverhead) throw ProtectedDataRejected("The protected data is cut short");
  if (sealed.begin[0] != ProtectedDataVersion)
    throw ProtectedDataRejected("The protected data has an unknown version");
  const std::size_t length = sealed.Length() - ProtectedDataOverhead;
  const int cipherLength = CipherLength(length);
  const std::uint8_t* const version = sealed.begin;
  const std::uint8_t* const nonce = version + 1;
  const std::uint8_t* const ciphertext = nonce + ProtectedDataNonceLength;
  const std::uint8_t* const tag = ciphertext + length;

  MachineKey key;
  LoadMachineKey(key, false);

  std::vector<std::uint8_t> plain(length);
  const CipherContext context = NewCipherContext();
  int written = 0;
  int finalWritten = 0;
  std::array<std::uint8_t, ProtectedDataTagLength> expectedTag{};
  std::copy(tag, tag + ProtectedDataTagLength, expectedTag.begin());
  const bool setUp = EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.Data(), nonce) == 1 &&
                     EVP_DecryptUpdate(context.get(), nullptr, &written, version, 1) == 1 &&
                     (cipherLength == 0 ||
                      EVP_DecryptUpdate(context.get(), plain.data(), &written, ciphertext, cipherLength) == 1) &&
                     EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG,
                                         static_cast<int>(ProtectedDataTagLength), expectedTag.data()) == 1;
  if (!setUp) {
    OPENSSL_cleanse(plain.data(), plain.size());
    throw DataProtectionFailure("AES-256-GCM opening failed");
  }
  // The tag is checked only here; until then the bytes are unauthenticated.
  if (EVP_DecryptFinal_ex(context.get(), plain.data() + (cipherLength == 0 ? 0 : written), &finalWritten) != 1) {
    OPENSSL_cleanse(plain.data(), plain.size());
    throw ProtectedDataRejected("The protected data is damaged or was sealed under another machine key");
  }
  return plain;
}
