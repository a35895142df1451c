// A thin wrapper over the SQLite library for the small local databases kept in
// files. Every failing library result becomes SQLite::Error with the
// database's message and both result codes; statements are finalized by their
// holders and transactions roll back unless committed.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace SQLite {

// "{library message} (SQLite error {extended}-{primary})": the extended part
// is the result code shifted right by 8 bits, the primary part its low 8 bits.
class Error : public ExceptionPL {
public:
  Error(const char* libraryMessage, int resultCode);
  Error(const Error& other) = default;

  int ResultCode() const noexcept { return resultCode_; }

private:
  int resultCode_;
};

// The library was built without thread safety; the server's threads could
// not share it safely, so no database is opened.
class LibraryNotThreadSafe : public ExceptionPL {
public:
  LibraryNotThreadSafe();
};

}  // namespace SQLite

// Returns for 0; any other code raises SQLite::Error with the database's
// current message.
void CheckSQLiteResult(int resultCode, sqlite3* database);
void CheckSQLiteStatementResult(int resultCode, sqlite3_stmt* statement);

// Mode 1 opens read-only; any other mode opens for reading and writing and
// creates a missing file. The busy time-out is in microseconds;
// INT64_MAX means no limit. Extended result codes are switched on.
sqlite3* OpenSQLiteDatabase(UTF8Ref path, std::int64_t busyTimeoutMicroseconds, int mode);
inline constexpr int SQLiteOpenReadOnly = 1;
inline constexpr int SQLiteOpenReadWrite = 0;

// Raises when the database cannot close (statements still unfinalized).
void CloseSQLiteDatabase(sqlite3* database);

void SetSQLiteBusyTimeout(sqlite3* database, int milliseconds);

// A prepared statement and the result of its last step; finalized when dropped.
class SQLiteStatement {
public:
  explicit SQLiteStatement(sqlite3_stmt* statement) noexcept : statement_(statement) {}
  SQLiteStatement(SQLiteStatement&& other) noexcept;
  SQLiteStatement& operator=(SQLiteStatement&& other) noexcept;
  SQLiteStatement(const SQLiteStatement&) = delete;
  SQLiteStatement& operator=(const SQLiteStatement&) = delete;
  ~SQLiteStatement();

  sqlite3_stmt* Get() const noexcept { return statement_; }
  int LastStepResult() const noexcept { return lastStepResult_; }
  void SetLastStepResult(int result) noexcept { lastStepResult_ = result; }

private:
  sqlite3_stmt* statement_;
  int lastStepResult_ = 0;
};

// A length of -1 reads the text up to its NUL.
SQLiteStatement PrepareSQLiteStatement(sqlite3* database, const char* sql, int length = -1);
void FinalizeSQLiteStatement(sqlite3_stmt* statement) noexcept;

// Returns 100 (a row) or 101 (done); any other result raises.
int StepSQLiteStatement(SQLiteStatement& statement);
inline constexpr int SQLiteRow = 100;
inline constexpr int SQLiteDone = 101;

// Parameter indexes are 1-based. The destructor behaviour is the library's
// (SQLITE_STATIC, SQLITE_TRANSIENT or a function).
using SQLiteDestructor = void (*)(void*);
void BindBlob(SQLiteStatement& statement, int index, ConstData bytes, SQLiteDestructor destructor);
void BindInt64(SQLiteStatement& statement, int index, std::int64_t value);
void BindText(SQLiteStatement& statement, int index, const char* text, int length, SQLiteDestructor destructor);

// Column indexes are 0-based; these never raise.
ConstData ColumnBlob(SQLiteStatement& statement, int column);
std::int64_t ColumnInt64(SQLiteStatement& statement, int column);
// NUL-terminated UTF-8; null for a NULL value.
const char* ColumnText(SQLiteStatement& statement, int column);
int ColumnType(SQLiteStatement& statement, int column);

using SQLiteRowCallback = int (*)(void* argument, int columnCount, char** values, char** names);
void ExecuteSQLite(sqlite3* database, const char* sql, SQLiteRowCallback callback = nullptr,
                   void* argument = nullptr);

// Begun on construction: type 0 deferred, 1 immediate, 2 exclusive, any other
// type begins nothing. Rolls back on destruction unless committed; a failed
// rollback is swallowed so that an exception on its way is not replaced.
class SQLiteTransaction {
public:
  SQLiteTransaction(sqlite3* database, int type);
  SQLiteTransaction(const SQLiteTransaction&) = delete;
  SQLiteTransaction& operator=(const SQLiteTransaction&) = delete;
  ~SQLiteTransaction();

  void Commit();

private:
  sqlite3* database_;
  bool active_;
};

// The creation texts of the tables by name, then of the indexes by name, each
// followed by ";"; views and triggers are left out.
AutoUString<UTF8> DumpSQLiteSchema(sqlite3* database);
