// An open registry key, owned, and the operations on keys: opening, creating,
// enumerating, querying, setting, deleting and flushing. Key paths are
// separated by "\" and, like value names, compare without regard to ASCII case.
// The forms without "Try" raise Windows::Error with the code that the "Try"
// forms return (codes in RegistryTypes.h).
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Registry/RegistryTypes.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>
#include <memory>
#include <string>

class RegistryHive;

class RegistryKey {
public:
  // Empty: every operation through it answers EBADF.
  RegistryKey() noexcept = default;
  // Made by the open operations: the key `id` of the hive, at the folded,
  // lower-cased `path`, opened with the rights `access`.
  RegistryKey(std::shared_ptr<RegistryHive> hive, std::int64_t id, std::string path, std::uint32_t access);
  // Moving hands the key over and leaves the source empty.
  RegistryKey(RegistryKey&& other) noexcept;
  RegistryKey& operator=(RegistryKey&& other) noexcept;
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
  ~RegistryKey() = default;

  // The root key of a hive file with every right, for a caller that names the
  // file itself rather than a predefined root.
  static RegistryKey HiveRoot(std::shared_ptr<RegistryHive> hive);

  bool IsOpen() const noexcept { return hive_ != nullptr; }
  void Close() noexcept;

  const std::shared_ptr<RegistryHive>& Hive() const noexcept { return hive_; }
  std::int64_t Id() const noexcept { return id_; }
  // Lower-cased, with "Software\Wow6432Node" folded to "Software"; empty for a
  // hive's root.
  const std::string& Path() const noexcept { return path_; }
  std::uint32_t Access() const noexcept { return access_; }

private:
  std::shared_ptr<RegistryHive> hive_;
  std::int64_t id_ = 0;
  std::string path_;
  std::uint32_t access_ = 0;
};

// A key given to an operation: a predefined root or an open key, not owned.
class RegistryKeyRef {
public:
  RegistryKeyRef(PredefinedRegistryKey root) noexcept : root_(root) {}
  RegistryKeyRef(const RegistryKey& key) noexcept : key_(&key) {}

  // Null for a predefined root.
  const RegistryKey* Key() const noexcept { return key_; }
  PredefinedRegistryKey Root() const noexcept { return root_; }

private:
  const RegistryKey* key_ = nullptr;
  PredefinedRegistryKey root_ = PredefinedRegistryKey::LocalMachine;
};

// Opens the key at `path` below `parent`, creating it and every missing key
// on the way. An empty path opens `parent` itself again.
RegistryKey OpenRegistryKey(RegistryKeyRef parent, UTF8Ref path, std::uint32_t access = KEY_ALL_ACCESS);
// The same, answering the code; on success `key` is replaced.
std::uint32_t TryCreateRegistryKey(RegistryKeyRef parent, UTF8Ref path, RegistryKey& key,
                                   std::uint32_t access = KEY_ALL_ACCESS);

// Opens an existing key; a missing one is ERROR_FILE_NOT_FOUND.
RegistryKey OpenExistingRegistryKey(RegistryKeyRef parent, UTF8Ref path, std::uint32_t access);
// The same, answering the code; on success `key` is replaced.
std::uint32_t TryOpenRegistryKey(RegistryKeyRef parent, UTF8Ref path, RegistryKey& key, std::uint32_t access);

// Whether the key opens; nothing is created.
bool RegistryKeyExists(RegistryKeyRef parent, UTF8Ref path, std::uint32_t access = KEY_READ);
// Whether the key opens and holds the value, of any type.
bool RegistryValueExists(RegistryKeyRef parent, UTF8Ref path, UTF8Ref name, std::uint32_t access = KEY_READ);

// The value named `name` of `key`, whatever its type. The empty name is the
// key's default value.
std::uint32_t TryQueryRegistryValue(RegistryKeyRef key, UTF8Ref name, RegistryValue& value);

// Stores the bytes as a value of the type, replacing any value of the name
// (the name keeps the case it was first written with).
void SetRegistryValue(RegistryKeyRef key, UTF8Ref name, std::uint32_t type, ConstData bytes);
std::uint32_t TrySetRegistryValue(RegistryKeyRef key, UTF8Ref name, std::uint32_t type, ConstData bytes);

// Deletes a value; ERROR_FILE_NOT_FOUND when there is none. The raising form
// takes a missing value as already deleted.
void DeleteRegistryValue(RegistryKeyRef key, UTF8Ref name);
std::uint32_t TryDeleteRegistryValue(RegistryKeyRef key, UTF8Ref name);

// Deletes the key at `path` below `parent` with its values. A key that has
// subkeys is not deleted (EACCES), nor is a hive's root.
std::uint32_t TryDeleteRegistryKey(RegistryKeyRef parent, UTF8Ref path);

// Subkeys and values are listed in the order of their lower-cased names. An
// index past the last answers false, or ERROR_NO_MORE_ITEMS from the Try
// forms, which fill `info` only on success.
bool EnumerateRegistrySubkey(RegistryKeyRef key, std::uint32_t index, RegistrySubkeyInfo& info);
std::uint32_t TryEnumerateRegistrySubkey(RegistryKeyRef key, std::uint32_t index, RegistrySubkeyInfo& info);
bool EnumerateRegistryValue(RegistryKeyRef key, std::uint32_t index, RegistryValueInfo& info);
std::uint32_t TryEnumerateRegistryValue(RegistryKeyRef key, std::uint32_t index, RegistryValueInfo& info);

// Makes every write to the key's hive durable. Writes are committed at once,
// and seen by every program, but reach the disk for certain only when flushed.
std::uint32_t TryFlushRegistryKey(RegistryKeyRef key);
