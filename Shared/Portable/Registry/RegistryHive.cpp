#include "Shared/Portable/Registry/RegistryHive.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Platform/Clocks.h"
#include "Shared/Portable/Platform/HomeDirectory.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The hive's tables. Every key is a row of `keys`, the hive's root the row
// RootKeyId with the empty path; `path` is the key's full path lower-cased,
// which is how keys are found, and `name` the last component as first written.
// `changes` counts the changes of the key's values and of the names of its
// subkeys, `tree_changes` those anywhere at or below the key; watchers compare
// them. AUTOINCREMENT keeps the id of a deleted key from being given again, so
// a key deleted and made anew is a different key to a watcher.
namespace {

constexpr int SchemaVersion = 1;
// Several programs write the hive; one waits this long for another's write.
constexpr int BusyTimeoutMilliseconds = 10'000;

constexpr const char* SchemaStatements[] = {
    "CREATE TABLE IF NOT EXISTS keys("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " parent INTEGER REFERENCES keys(id),"
    " path TEXT NOT NULL UNIQUE,"
    " name TEXT NOT NULL,"
    " written INTEGER NOT NULL,"
    " changes INTEGER NOT NULL DEFAULT 0,"
    " tree_changes INTEGER NOT NULL DEFAULT 0)",
    "CREATE INDEX IF NOT EXISTS keys_by_parent ON keys(parent, path)",
    "CREATE TABLE IF NOT EXISTS vals("
    " id INTEGER PRIMARY KEY,"
    " key INTEGER NOT NULL REFERENCES keys(id),"
    " lookup TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " type INTEGER NOT NULL,"
    " data BLOB NOT NULL,"
    " UNIQUE(key, lookup))",
};

// A failed step of a hive operation, carrying the code that the operation
// answers. It never leaves this file.
class HiveOperationFailed : public DebuggableException {
public:
  explicit HiveOperationFailed(std::uint32_t code) noexcept : code_(code) {}
  std::uint32_t Code() const noexcept { return code_; }

private:
  std::uint32_t code_;
};

[[noreturn]] void Fail(std::uint32_t code) { throw HiveOperationFailed(code); }

std::uint32_t CodeOfResult(sqlite3* db, int result) {
  const int systemError = db != nullptr ? sqlite3_system_errno(db) : 0;
  switch (result & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return EBUSY;
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_READONLY:
      return EACCES;
    case SQLITE_FULL:
      return ENOSPC;
    case SQLITE_NOMEM:
      return ENOMEM;
    case SQLITE_CANTOPEN:
      return systemError != 0 ? static_cast<std::uint32_t>(systemError) : EACCES;
    case SQLITE_IOERR:
      return systemError != 0 ? static_cast<std::uint32_t>(systemError) : EIO;
    default:
      return EIO;
  }
}

void FailOnResult(sqlite3* db, int result) {
  if (result != SQLITE_OK) Fail(CodeOfResult(db, result));
}

void Execute(sqlite3* db, const char* sql) { FailOnResult(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr)); }

class Statement {
public:
  Statement(sqlite3* db, std::string_view sql) : db_(db) {
    FailOnResult(db, sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr));
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(statement_); }

  Statement& Bind(int index, std::int64_t number) {
    FailOnResult(db_, sqlite3_bind_int64(statement_, index, number));
    return *this;
  }
  // Texts and blobs are copied. An empty one is bound as empty, never as NULL.
  Statement& Bind(int index, std::string_view text) {
    FailOnResult(db_, sqlite3_bind_text64(statement_, index, text.empty() ? "" : text.data(), text.size(),
                                          SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
  }
  Statement& BindBlob(int index, ConstData bytes) {
    FailOnResult(db_, bytes.Empty() ? sqlite3_bind_zeroblob(statement_, index, 0)
                                    : sqlite3_bind_blob64(statement_, index, bytes.begin, bytes.Length(),
                                                          SQLITE_TRANSIENT));
    return *this;
  }

  // True while there is a row to read.
  bool Step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    Fail(CodeOfResult(db_, result));
  }
  void Run() {
    while (Step()) {
    }
  }

  bool IsNull(int column) { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
  std::int64_t Integer(int column) { return sqlite3_column_int64(statement_, column); }
  std::string_view Text(int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text == nullptr ? std::string_view() : std::string_view(text, sqlite3_column_bytes(statement_, column));
  }
  ConstData Blob(int column) {
    const void* bytes = sqlite3_column_blob(statement_, column);
    return bytes == nullptr ? ConstData() : ConstData(bytes, sqlite3_column_bytes(statement_, column));
  }

private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

// A transaction that is rolled back unless committed. A writing one takes the
// hive's write lock at once, so that it never has to upgrade a read lock
// while another program writes.
class Transaction {
public:
  Transaction(sqlite3* db, bool writing) : db_(db) { Execute(db, writing ? "BEGIN IMMEDIATE" : "BEGIN"); }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction() {
    if (db_ != nullptr) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }

  void Commit() {
    Execute(db_, "COMMIT");
    db_ = nullptr;
  }

private:
  sqlite3* db_;
};

struct ConnectionCloser {
  void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
using OwnedConnection = std::unique_ptr<sqlite3, ConnectionCloser>;

// The components of a key path; empty ones (a leading, trailing or doubled
// "\") are skipped. "Software\Wow6432Node" is the key "Software".
std::vector<std::string_view> KeyPathComponents(std::string_view parentPath, std::string_view relativePath) {
  std::vector<std::string_view> components;
  for (const std::string_view path : {parentPath, relativePath}) {
    for (std::size_t start = 0; start <= path.size();) {
      std::size_t end = path.find('\\', start);
      if (end == std::string_view::npos) end = path.size();
      if (end > start) components.push_back(path.substr(start, end - start));
      start = end + 1;
    }
  }
  if (components.size() >= 2 && EqualsIgnoringCase(UTF8Ref(components[0]), UTF8Ref("software")) &&
      EqualsIgnoringCase(UTF8Ref(components[1]), UTF8Ref("wow6432node")))
    components.erase(components.begin() + 1);
  return components;
}

std::size_t ComponentCount(std::string_view path) { return KeyPathComponents(path, {}).size(); }

// The lower-cased path of the first `count` components.
std::string LookupPath(const std::vector<std::string_view>& components, std::size_t count) {
  std::string path;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) path += '\\';
    path += LowerCasedCopy(components[i]);
  }
  return path;
}

void RequireKey(sqlite3* db, std::int64_t keyId) {
  Statement find(db, "SELECT 1 FROM keys WHERE id = ?1");
  if (!find.Bind(1, keyId).Step()) Fail(EIDRM);
}

// Counts a change of the key's values or subkey names, at the key and at
// every key above it.
void MarkChanged(sqlite3* db, std::int64_t keyId) {
  Statement(db, "UPDATE keys SET changes = changes + 1, written = ?2 WHERE id = ?1")
      .Bind(1, keyId)
      .Bind(2, GetCurrentUniversalTime())
      .Run();
  Statement(db,
            "WITH RECURSIVE above(id) AS (SELECT ?1 UNION ALL"
            " SELECT keys.parent FROM keys JOIN above ON keys.id = above.id WHERE keys.parent IS NOT NULL)"
            " UPDATE keys SET tree_changes = tree_changes + 1 WHERE id IN (SELECT id FROM above)")
      .Bind(1, keyId)
      .Run();
}

// Runs one operation, turning its failure into the code it answers.
template <class Operation>
std::uint32_t Answer(std::mutex& mutex, Operation&& operation) {
  std::lock_guard<std::mutex> hold(mutex);
  try {
    return operation();
  } catch (const HiveOperationFailed& failure) {
    return failure.Code();
  }
}

// Creates each missing directory above the file, for its owner only.
void MakeParentDirectories(const std::string& filePath) {
  for (std::size_t slash = filePath.find('/', 1); slash != std::string::npos; slash = filePath.find('/', slash + 1)) {
    if (mkdir(filePath.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST) Fail(static_cast<std::uint32_t>(errno));
  }
}

// The file is made here rather than by SQLite so that it is never readable by
// others, not even for a moment.
void CreateHiveFile(const std::string& filePath) {
  MakeParentDirectories(filePath);
  const int descriptor = open(filePath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (descriptor < 0) Fail(static_cast<std::uint32_t>(errno));
  close(descriptor);
}

std::int64_t SchemaVersionOf(sqlite3* db) {
  Statement version(db, "PRAGMA user_version");
  return version.Step() ? version.Integer(0) : 0;
}

// Switching a file to the write-ahead log needs it alone for a moment. SQLite
// then answers "busy" (or keeps the old mode) at once rather than waiting, so
// the switch is tried again, within the busy time-out, while another program
// opens the new hive too.
void UseWriteAheadLog(sqlite3* db) {
  const std::int64_t deadline = GetMonotonicTime() + std::int64_t{BusyTimeoutMilliseconds} * 1000;
  for (;;) {
    try {
      Statement walMode(db, "PRAGMA journal_mode = WAL");
      if (walMode.Step() && EqualsIgnoringCase(UTF8Ref(walMode.Text(0)), UTF8Ref("wal"))) return;
    } catch (const HiveOperationFailed& failure) {
      if (failure.Code() != EBUSY) throw;
    }
    if (GetMonotonicTime() > deadline) Fail(EBUSY);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void CreateSchema(sqlite3* db) {
  UseWriteAheadLog(db);
  Transaction transaction(db, true);
  if (SchemaVersionOf(db) >= SchemaVersion) return;  // another program made it meanwhile
  for (const char* statement : SchemaStatements) Execute(db, statement);
  Statement(db, "INSERT INTO keys(id, parent, path, name, written) VALUES(?1, NULL, '', '', ?2)")
      .Bind(1, RegistryHive::RootKeyId)
      .Bind(2, GetCurrentUniversalTime())
      .Run();
  Execute(db, "PRAGMA user_version = 1");
  transaction.Commit();
}

}  // namespace

RegistryHive::RegistryHive(std::string filePath) : filePath_(std::move(filePath)) {}

RegistryHive::~RegistryHive() {
  if (db_ != nullptr && ownerProcess_ == getpid()) sqlite3_close_v2(db_);
}

std::shared_ptr<RegistryHive> RegistryHive::OfRoot(PredefinedRegistryKey root) {
  static std::mutex lock;
  static std::shared_ptr<RegistryHive> machineHive;
  static std::shared_ptr<RegistryHive> userHive;
  const bool machine = root == PredefinedRegistryKey::LocalMachine;
  std::string path = machine ? MachineHivePath() : CurrentUserHivePath();
  std::lock_guard<std::mutex> hold(lock);
  std::shared_ptr<RegistryHive>& hive = machine ? machineHive : userHive;
  if (hive == nullptr || hive->FilePath() != path) hive = std::make_shared<RegistryHive>(std::move(path));
  return hive;
}

std::string RegistryHive::MachineHivePath() {
  const char* configured = std::getenv(MachineHiveVariable);
  return configured != nullptr && configured[0] != '\0' ? std::string(configured)
                                                        : std::string(DefaultMachineHivePath);
}

std::string RegistryHive::CurrentUserHivePath() {
  const std::string home = CurrentUserHomeDirectory();
  return home.empty() ? std::string() : home + "/.hestral/registry.db";
}

sqlite3* RegistryHive::Connection(bool forWriting) {
  // After fork() the connection is the parent's: the child must neither use
  // nor close it, so it forgets it.
  if (db_ != nullptr && ownerProcess_ != getpid()) db_ = nullptr;
  if (db_ == nullptr) Open(forWriting);
  return db_;
}

void RegistryHive::Open(bool forWriting) {
  if (forWriting) {
    CreateHiveFile(filePath_);
  } else {
    struct stat status;
    if (stat(filePath_.c_str(), &status) != 0) {
      if (errno == ENOENT) return;
      Fail(static_cast<std::uint32_t>(errno));
    }
  }
  sqlite3* opened = nullptr;
  const int result = sqlite3_open_v2(filePath_.c_str(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  OwnedConnection db(opened);
  FailOnResult(db.get(), result);
  FailOnResult(db.get(), sqlite3_busy_timeout(db.get(), BusyTimeoutMilliseconds));
  // WAL with NORMAL synchronisation: a commit survives a crash of the program;
  // Flush makes it survive a crash of the machine too.
  Execute(db.get(), "PRAGMA synchronous = NORMAL");
  Execute(db.get(), "PRAGMA foreign_keys = ON");
  if (SchemaVersionOf(db.get()) < SchemaVersion) CreateSchema(db.get());
  db_ = db.release();
  ownerProcess_ = getpid();
}

std::uint32_t RegistryHive::OpenKey(std::int64_t parentId, std::string_view parentPath, UTF8Ref relativePath,
                                    bool create, bool mayCreate, std::int64_t& id, std::string& path) {
  return Answer(mutex_, [&]() -> std::uint32_t {
    const auto components = KeyPathComponents(parentPath, relativePath.View());
    const std::size_t parentDepth = ComponentCount(parentPath);
    sqlite3* db = Connection(create);
    if (db == nullptr) {
      // No hive file: only its empty root exists.
      if (parentId != RootKeyId || !components.empty()) return ERROR_FILE_NOT_FOUND;
      id = RootKeyId;
      path.clear();
      return ERROR_SUCCESS;
    }
    const std::string fullPath = LookupPath(components, components.size());
    {
      Transaction reading(db, false);
      RequireKey(db, parentId);
      Statement find(db, "SELECT id FROM keys WHERE path = ?1");
      if (find.Bind(1, fullPath).Step()) {
        id = find.Integer(0);
        path = fullPath;
        return ERROR_SUCCESS;
      }
    }
    if (!create) return ERROR_FILE_NOT_FOUND;
    if (!mayCreate) return EACCES;
    Transaction transaction(db, true);
    RequireKey(db, parentId);
    std::int64_t current = parentId;
    for (std::size_t depth = parentDepth; depth < components.size(); ++depth) {
      const std::string lookup = LookupPath(components, depth + 1);
      Statement find(db, "SELECT id FROM keys WHERE path = ?1");
      if (find.Bind(1, lookup).Step()) {
        current = find.Integer(0);
        continue;
      }
      Statement(db, "INSERT INTO keys(parent, path, name, written) VALUES(?1, ?2, ?3, ?4)")
          .Bind(1, current)
          .Bind(2, lookup)
          .Bind(3, components[depth])
          .Bind(4, GetCurrentUniversalTime())
          .Run();
      const std::int64_t created = sqlite3_last_insert_rowid(db);
      MarkChanged(db, current);
      current = created;
    }
    transaction.Commit();
    id = current;
    path = fullPath;
    return ERROR_SUCCESS;
  });
}

std::uint32_t RegistryHive::DeleteKey(std::int64_t parentId, std::string_view parentPath, UTF8Ref relativePath) {
  return Answer(mutex_, [&]() -> std::uint32_t {
    const auto components = KeyPathComponents(parentPath, relativePath.View());
    if (components.empty()) return EACCES;  // the hive's root stays
    sqlite3* db = Connection(false);
    if (db == nullptr) return ERROR_FILE_NOT_FOUND;
    Transaction transaction(db, true);
    RequireKey(db, parentId);
    Statement find(db, "SELECT id, parent FROM keys WHERE path = ?1");
    if (!find.Bind(1, LookupPath(components, components.size())).Step()) return ERROR_FILE_NOT_FOUND;
    const std::int64_t keyId = find.Integer(0);
    const std::int64_t above = find.Integer(1);
    Statement subkey(db, "SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1");
    if (subkey.Bind(1, keyId).Step()) return EACCES;
    Statement(db, "DELETE FROM vals WHERE key = ?1").Bind(1, keyId).Run();
    Statement(db, "DELETE FROM keys WHERE id = ?1").Bind(1, keyId).Run();
    MarkChanged(db, above);
    transaction.Commit();
    return ERROR_SUCCESS;
  });
}

std::uint32_t RegistryHive::QueryValue(std::int64_t keyId, UTF8Ref name, RegistryValue& value) {
  return Answer(mutex_, [&]() -> std::uint32_t {
    sqlite3* db = Connection(false);
    if (db == nullptr) return ERROR_FILE_NOT_FOUND;
    Statement query(db,
                    "SELECT vals.type, vals.data FROM keys LEFT JOIN vals"
                    " ON vals.key = keys.id AND vals.lookup = ?2 WHERE keys.id = ?1");
    if (!query.Bind(1, keyId).Bind(2, LowerCasedCopy(name.View())).Step()) return EIDRM;
    if (query.IsNull(0)) return ERROR_FILE_NOT_FOUND;
    const ConstData data = query.Blob(1);
    value.type = static_cast<std::uint32_t>(query.Integer(0));
    value.data.assign(data.begin, data.end);
    return ERROR_SUCCESS;
  });
}

std::uint32_t RegistryHive::SetValue(std::int64_t keyId, UTF8Ref name, std::uint32_t type, ConstData data) {
  return Answer(mutex_, [&]() -> std::uint32_t {
    sqlite3* db = Connection(true);
    Transaction transaction(db, true);
    RequireKey(db, keyId);
    Statement(db,
              "INSERT INTO vals(key, lookup, name, type, data) VALUES(?1, ?2, ?3, ?4, ?5)"
              " ON CONFLICT(key, lookup) DO UPDATE SET type = excluded.type, data = excluded.data")
        .Bind(1, keyId)
        .Bind(2, LowerCasedCopy(name.View()))
        .Bind(3, name.View())
        .Bind(4, static_cast<std::int64_t>(type))
        .BindBlob(5, data)
        .Run();
    MarkChanged(db, keyId);
    transaction.Commit();
    return ERROR_SUCCESS;
  });
}

std::uint32_t RegistryHive::DeleteValue(std::int64_t keyId, UTF8Ref name) {
  return Answer(mutex_, [&]() -> std::uint32_t {
    sqlite3* db = Connection(false);
    if (db == nullptr) return ERROR_FILE_NOT_FOUND;
    Transaction transaction(db, true);
    RequireKey(db, keyId);
    Statement(db, "DELETE FROM vals WHERE key = ?1 AND lookup = ?2")
        .Bind(1, keyId)
        .Bind(2, LowerCasedCopy(name.View()))
        .Run();
    if (sqlite3_changes(db) == 0) return ERROR_FILE_NOT_FOUND;
    MarkChanged(db, keyId);
    transaction.Commit();
    return ERROR_SUCCESS;
  });
}

std::uint32_t RegistryHive::EnumerateSubkey(std::int64_t keyId, std::uint32_t index, RegistrySubkeyInfo& info) {
  return Answer(mutex_, [&]() -> std::uint32_t {
    sqlite3* db = Connection(false);
    if (db == nullptr) return ERROR_NO_MORE_ITEMS;
    Transaction transaction(db, false);
    RequireKey(db, keyId);
    Statement list(db, "SELECT name, written FROM keys WHERE parent = ?1 ORDER BY path LIMIT 1 OFFSET ?2");
    if (!list.Bind(1, keyId).Bind(2, index).Step()) return ERROR_NO_MORE_ITEMS;
    info.name.Assign(UTF8Ref(list.Text(0)));
    info.lastWriteTime = MicrosecondsToFileTime(list.Integer(1), false);
    return ERROR_SUCCESS;
  });
}

std::uint32_t RegistryHive::EnumerateValue(std::int64_t keyId, std::uint32_t index, RegistryValueInfo& info) {
  return Answer(mutex_, [&]() -> std::uint32_t {
    sqlite3* db = Connection(false);
    if (db == nullptr) return ERROR_NO_MORE_ITEMS;
    Transaction transaction(db, false);
    RequireKey(db, keyId);
    Statement list(db, "SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY lookup LIMIT 1 OFFSET ?2");
    if (!list.Bind(1, keyId).Bind(2, index).Step()) return ERROR_NO_MORE_ITEMS;
    const ConstData data = list.Blob(2);
    info.name.Assign(UTF8Ref(list.Text(0)));
    info.value.type = static_cast<std::uint32_t>(list.Integer(1));
    info.value.data.assign(data.begin, data.end);
    return ERROR_SUCCESS;
  });
}

std::uint32_t RegistryHive::ReadChangeCount(std::string_view path, bool subtree, std::int64_t& id,
                                            std::int64_t& changes) {
  return Answer(mutex_, [&]() -> std::uint32_t {
    id = 0;
    changes = 0;
    sqlite3* db = Connection(false);
    if (db == nullptr) {
      if (path.empty()) id = RootKeyId;
      return ERROR_SUCCESS;
    }
    Statement find(db, "SELECT id, changes, tree_changes FROM keys WHERE path = ?1");
    if (find.Bind(1, path).Step()) {
      id = find.Integer(0);
      changes = find.Integer(subtree ? 2 : 1);
    }
    return ERROR_SUCCESS;
  });
}

std::uint32_t RegistryHive::Flush(std::int64_t keyId) {
  return Answer(mutex_, [&]() -> std::uint32_t {
    sqlite3* db = Connection(false);
    if (db == nullptr) return keyId == RootKeyId ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    RequireKey(db, keyId);
    // A full checkpoint syncs the log and copies it into the file, waiting
    // (within the busy time-out) for other programs' writes to end.
    FailOnResult(db, sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr));
    return ERROR_SUCCESS;
  });
}
