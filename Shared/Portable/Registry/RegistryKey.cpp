#include "Shared/Portable/Registry/RegistryKey.h"

#include "Shared/Portable/Exceptions/WindowsError.h"
#include "Shared/Portable/Registry/RegistryHive.h"

#include <cerrno>
#include <utility>

namespace {

// What an operation needs of the key it was given.
struct ResolvedKey {
  std::shared_ptr<RegistryHive> hive;
  std::int64_t id = 0;
  std::string_view path;
  std::uint32_t access = 0;

  bool Allows(std::uint32_t right) const noexcept { return (access & right) == right; }
};

// EBADF for an empty key. A predefined root has every right.
std::uint32_t Resolve(RegistryKeyRef ref, ResolvedKey& resolved) {
  if (const RegistryKey* key = ref.Key()) {
    if (!key->IsOpen()) return EBADF;
    resolved = {key->Hive(), key->Id(), key->Path(), key->Access()};
  } else {
    resolved = {RegistryHive::OfRoot(ref.Root()), RegistryHive::RootKeyId, {}, KEY_ALL_ACCESS};
  }
  return ERROR_SUCCESS;
}

std::uint32_t OpenKey(RegistryKeyRef parent, UTF8Ref path, RegistryKey& key, std::uint32_t access, bool create) {
  ResolvedKey resolved;
  if (const auto code = Resolve(parent, resolved)) return code;
  std::int64_t id = 0;
  std::string keyPath;
  const auto code = resolved.hive->OpenKey(resolved.id, resolved.path, path, create,
                                           resolved.Allows(KEY_CREATE_SUB_KEY), id, keyPath);
  if (code == ERROR_SUCCESS) key = RegistryKey(resolved.hive, id, std::move(keyPath), access);
  return code;
}

}  // namespace

RegistryKey::RegistryKey(std::shared_ptr<RegistryHive> hive, std::int64_t id, std::string path,
                         std::uint32_t access)
    : hive_(std::move(hive)), id_(id), path_(std::move(path)), access_(access) {}

RegistryKey::RegistryKey(RegistryKey&& other) noexcept
    : hive_(std::move(other.hive_)),
      id_(std::exchange(other.id_, 0)),
      path_(std::move(other.path_)),
      access_(std::exchange(other.access_, 0)) {
  other.path_.clear();
}

RegistryKey& RegistryKey::operator=(RegistryKey&& other) noexcept {
  if (this != &other) {
    hive_ = std::move(other.hive_);
    id_ = std::exchange(other.id_, 0);
    path_ = std::move(other.path_);
    other.path_.clear();
    access_ = std::exchange(other.access_, 0);
  }
  return *this;
}

RegistryKey RegistryKey::HiveRoot(std::shared_ptr<RegistryHive> hive) {
  return RegistryKey(std::move(hive), RegistryHive::RootKeyId, {}, KEY_ALL_ACCESS);
}

void RegistryKey::Close() noexcept {
  hive_.reset();
  id_ = 0;
  path_.clear();
  access_ = 0;
}

RegistryKey OpenRegistryKey(RegistryKeyRef parent, UTF8Ref path, std::uint32_t access) {
  RegistryKey key;
  ThrowWindowsErrorIfNonZero(TryCreateRegistryKey(parent, path, key, access));
  return key;
}

std::uint32_t TryCreateRegistryKey(RegistryKeyRef parent, UTF8Ref path, RegistryKey& key, std::uint32_t access) {
  return OpenKey(parent, path, key, access, true);
}

RegistryKey OpenExistingRegistryKey(RegistryKeyRef parent, UTF8Ref path, std::uint32_t access) {
  RegistryKey key;
  ThrowWindowsErrorIfNonZero(TryOpenRegistryKey(parent, path, key, access));
  return key;
}

std::uint32_t TryOpenRegistryKey(RegistryKeyRef parent, UTF8Ref path, RegistryKey& key, std::uint32_t access) {
  return OpenKey(parent, path, key, access, false);
}

bool RegistryKeyExists(RegistryKeyRef parent, UTF8Ref path, std::uint32_t access) {
  RegistryKey key;
  return TryOpenRegistryKey(parent, path, key, access) == ERROR_SUCCESS;
}

bool RegistryValueExists(RegistryKeyRef parent, UTF8Ref path, UTF8Ref name, std::uint32_t access) {
  RegistryKey key;
  RegistryValue value;
  return TryOpenRegistryKey(parent, path, key, access) == ERROR_SUCCESS &&
         TryQueryRegistryValue(key, name, value) == ERROR_SUCCESS;
}

std::uint32_t TryQueryRegistryValue(RegistryKeyRef key, UTF8Ref name, RegistryValue& value) {
  ResolvedKey resolved;
  if (const auto code = Resolve(key, resolved)) return code;
  if (!resolved.Allows(KEY_QUERY_VALUE)) return EACCES;
  return resolved.hive->QueryValue(resolved.id, name, value);
}

void SetRegistryValue(RegistryKeyRef key, UTF8Ref name, std::uint32_t type, ConstData bytes) {
  ThrowWindowsErrorIfNonZero(TrySetRegistryValue(key, name, type, bytes));
}

std::uint32_t TrySetRegistryValue(RegistryKeyRef key, UTF8Ref name, std::uint32_t type, ConstData bytes) {
  ResolvedKey resolved;
  if (const auto code = Resolve(key, resolved)) return code;
  if (!resolved.Allows(KEY_SET_VALUE)) return EACCES;
  return resolved.hive->SetValue(resolved.id, name, type, bytes);
}

void DeleteRegistryValue(RegistryKeyRef key, UTF8Ref name) {
  const auto code = TryDeleteRegistryValue(key, name);
  if (code != ERROR_FILE_NOT_FOUND) ThrowWindowsErrorIfNonZero(code);
}

std::uint32_t TryDeleteRegistryValue(RegistryKeyRef key, UTF8Ref name) {
  ResolvedKey resolved;
  if (const auto code = Resolve(key, resolved)) return code;
  if (!resolved.Allows(KEY_SET_VALUE)) return EACCES;
  return resolved.hive->DeleteValue(resolved.id, name);
}

std::uint32_t TryDeleteRegistryKey(RegistryKeyRef parent, UTF8Ref path) {
  ResolvedKey resolved;
  if (const auto code = Resolve(parent, resolved)) return code;
  return resolved.hive->DeleteKey(resolved.id, resolved.path, path);
}

bool EnumerateRegistrySubkey(RegistryKeyRef key, std::uint32_t index, RegistrySubkeyInfo& info) {
  const auto code = TryEnumerateRegistrySubkey(key, index, info);
  if (code == ERROR_NO_MORE_ITEMS) return false;
  ThrowWindowsErrorIfNonZero(code);
  return true;
}

std::uint32_t TryEnumerateRegistrySubkey(RegistryKeyRef key, std::uint32_t index, RegistrySubkeyInfo& info) {
  ResolvedKey resolved;
  if (const auto code = Resolve(key, resolved)) return code;
  if (!resolved.Allows(KEY_ENUMERATE_SUB_KEYS)) return EACCES;
  return resolved.hive->EnumerateSubkey(resolved.id, index, info);
}

bool EnumerateRegistryValue(RegistryKeyRef key, std::uint32_t index, RegistryValueInfo& info) {
  const auto code = TryEnumerateRegistryValue(key, index, info);
  if (code == ERROR_NO_MORE_ITEMS) return false;
  ThrowWindowsErrorIfNonZero(code);
  return true;
}

std::uint32_t TryEnumerateRegistryValue(RegistryKeyRef key, std::uint32_t index, RegistryValueInfo& info) {
  ResolvedKey resolved;
  if (const auto code = Resolve(key, resolved)) return code;
  if (!resolved.Allows(KEY_QUERY_VALUE)) return EACCES;
  return resolved.hive->EnumerateValue(resolved.id, index, info);
}

std::uint32_t TryFlushRegistryKey(RegistryKeyRef key) {
  ResolvedKey resolved;
  if (const auto code = Resolve(key, resolved)) return code;
  return resolved.hive->Flush(resolved.id);
}
