// One registry hive: an SQLite file of keys and typed values that several
// programs read and write at once. Each process keeps one connection per file,
// shared by its threads under a lock; every write is a transaction of its own.
// Reading a hive whose file does not exist yet finds an empty hive and creates
// nothing; the first write creates the file (mode 0600) and its schema.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Registry/RegistryTypes.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

struct sqlite3;

class RegistryHive {
public:
  static constexpr std::int64_t RootKeyId = 1;
  // The variable naming the machine hive's file, and the file when it is unset.
  static constexpr char MachineHiveVariable[] = "ORV_REGISTRY";
  static constexpr char DefaultMachineHivePath[] = "/var/lib/hestral/registry.db";

  explicit RegistryHive(std::string filePath);
  RegistryHive(const RegistryHive&) = delete;
  RegistryHive& operator=(const RegistryHive&) = delete;
  ~RegistryHive();

  // The hive of a predefined root, its file named anew on every call: a
  // process that changes ORV_REGISTRY or HOME gets the hive of the new file.
  static std::shared_ptr<RegistryHive> OfRoot(PredefinedRegistryKey root);
  static std::string MachineHivePath();
  // ".hestral/registry.db" in the home directory of the process's user.
  static std::string CurrentUserHivePath();

  const std::string& FilePath() const noexcept { return filePath_; }

  // The operations answer a code of RegistryTypes.h. Keys are given by id
  // and lower-cased path, as a RegistryKey holds them.

  // The key at `relativePath` below the parent; when `create` is set, it and
  // every missing key on the way are created, which needs `mayCreate`.
  std::uint32_t OpenKey(std::int64_t parentId, std::string_view parentPath, UTF8Ref relativePath, bool create,
                        bool mayCreate, std::int64_t& id, std::string& path);
  std::uint32_t DeleteKey(std::int64_t parentId, std::string_view parentPath, UTF8Ref relativePath);
  std::uint32_t QueryValue(std::int64_t keyId, UTF8Ref name, RegistryValue& value);
  std::uint32_t SetValue(std::int64_t keyId, UTF8Ref name, std::uint32_t type, ConstData data);
  std::uint32_t DeleteValue(std::int64_t keyId, UTF8Ref name);
  std::uint32_t EnumerateSubkey(std::int64_t keyId, std::uint32_t index, RegistrySubkeyInfo& info);
  std::uint32_t EnumerateValue(std::int64_t keyId, std::uint32_t index, RegistryValueInfo& info);
  // Which key lies at the path now (id 0 for none) and how often it, or with
  // `subtree` anything below it, has changed.
  std::uint32_t ReadChangeCount(std::string_view path, bool subtree, std::int64_t& id, std::int64_t& changes);
  std::uint32_t Flush(std::int64_t keyId);

private:
  // The connection, opened (and the file made, for writing) on first use;
  // null when reading a hive whose file does not exist. The caller holds mutex_.
  sqlite3* Connection(bool forWriting);
  void Open(bool forWriting);

  const std::string filePath_;
  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  // The process that opened db_. A child made by fork() never uses or closes
  // its parent's connection but opens its own. SQLite keeps its file locks per
  // process, though, so a child that goes on using the registry (rather than
  // running another program) must not have been forked with the hive open.
  int ownerProcess_ = 0;
};
