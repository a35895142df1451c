#include "Shared/Database/SQLiteDatabase.h"

#include <sqlite3.h>

#include <climits>
#include <string>

namespace {

std::string ErrorText(const char* libraryMessage, int resultCode) {
  std::string text = libraryMessage != nullptr ? libraryMessage : "";
  text += " (SQLite error ";
  text += std::to_string(resultCode >> 8);
  text += '-';
  text += std::to_string(resultCode & 0xFF);
  text += ')';
  return text;
}

}  // namespace

namespace SQLite {

Error::Error(const char* libraryMessage, int resultCode)
    : ExceptionPL(UTF8Ref(ErrorText(libraryMessage, resultCode))), resultCode_(resultCode) {}

LibraryNotThreadSafe::LibraryNotThreadSafe()
    : ExceptionPL("The SQLite library was built without thread safety") {}

}  // namespace SQLite

void CheckSQLiteResult(int resultCode, sqlite3* database) {
  if (resultCode != SQLITE_OK) throw SQLite::Error(sqlite3_errmsg(database), resultCode);
}

void CheckSQLiteStatementResult(int resultCode, sqlite3_stmt* statement) {
  CheckSQLiteResult(resultCode, sqlite3_db_handle(statement));
}

sqlite3* OpenSQLiteDatabase(UTF8Ref path, std::int64_t busyTimeoutMicroseconds, int mode) {
  if (sqlite3_threadsafe() == 0) throw SQLite::LibraryNotThreadSafe();

  const std::string fileName(path.View());
  sqlite3* database = nullptr;
  const int opened = mode == SQLiteOpenReadOnly
                         ? sqlite3_open_v2(fileName.c_str(), &database, SQLITE_OPEN_READONLY, nullptr)
                         : sqlite3_open(fileName.c_str(), &database);
  try {
    CheckSQLiteResult(opened, database);
    CheckSQLiteResult(sqlite3_extended_result_codes(database, 1), database);
    const int milliseconds = busyTimeoutMicroseconds == INT64_MAX
                                 ? INT_MAX
                                 : static_cast<int>(busyTimeoutMicroseconds / 1000);
    SetSQLiteBusyTimeout(database, milliseconds);
  } catch (...) {
    sqlite3_close(database);
    throw;
  }
  return database;
}

void CloseSQLiteDatabase(sqlite3* database) {
  if (database != nullptr) CheckSQLiteResult(sqlite3_close(database), database);
}

void SetSQLiteBusyTimeout(sqlite3* database, int milliseconds) {
  CheckSQLiteResult(sqlite3_busy_timeout(database, milliseconds), database);
}

SQLiteStatement::SQLiteStatement(SQLiteStatement&& other) noexcept
    : statement_(other.statement_), lastStepResult_(other.lastStepResult_) {
  other.statement_ = nullptr;
}

SQLiteStatement& SQLiteStatement::operator=(SQLiteStatement&& other) noexcept {
  if (this != &other) {
    FinalizeSQLiteStatement(statement_);
    statement_ = other.statement_;
    lastStepResult_ = other.lastStepResult_;
    other.statement_ = nullptr;
  }
  return *this;
}

SQLiteStatement::~SQLiteStatement() { FinalizeSQLiteStatement(statement_); }

void FinalizeSQLiteStatement(sqlite3_stmt* statement) noexcept {
  if (statement != nullptr) sqlite3_finalize(statement);
}

SQLiteStatement PrepareSQLiteStatement(sqlite3* database, const char* sql, int length) {
  sqlite3_stmt* statement = nullptr;
  CheckSQLiteResult(sqlite3_prepare_v2(database, sql, length, &statement, nullptr), database);
  return SQLiteStatement(statement);
}

int StepSQLiteStatement(SQLiteStatement& statement) {
  const int result = sqlite3_step(statement.Get());
  statement.SetLastStepResult(result);
  if (result != SQLITE_ROW && result != SQLITE_DONE) {
    throw SQLite::Error(sqlite3_errmsg(sqlite3_db_handle(statement.Get())), result);
  }
  return result;
}

void BindBlob(SQLiteStatement& statement, int index, ConstData bytes, SQLiteDestructor destructor) {
  CheckSQLiteStatementResult(
      sqlite3_bind_blob64(statement.Get(), index, bytes.begin, bytes.Length(), destructor), statement.Get());
}

void BindInt64(SQLiteStatement& statement, int index, std::int64_t value) {
  CheckSQLiteStatementResult(sqlite3_bind_int64(statement.Get(), index, value), statement.Get());
}

void BindText(SQLiteStatement& statement, int index, const char* text, int length, SQLiteDestructor destructor) {
  CheckSQLiteStatementResult(sqlite3_bind_text(statement.Get(), index, text, length, destructor),
                             statement.Get());
}

ConstData ColumnBlob(SQLiteStatement& statement, int column) {
  // The size first: asking for it after the pointer could convert the value
  // and leave the pointer dangling.
  const int size = sqlite3_column_bytes(statement.Get(), column);
  const void* bytes = sqlite3_column_blob(statement.Get(), column);
  return ConstData(bytes, static_cast<std::size_t>(size));
}

std::int64_t ColumnInt64(SQLiteStatement& statement, int column) {
  return sqlite3_column_int64(statement.Get(), column);
}

const char* ColumnText(SQLiteStatement& statement, int column) {
  return reinterpret_cast<const char*>(sqlite3_column_text(statement.Get(), column));
}

int ColumnType(SQLiteStatement& statement, int column) { return sqlite3_column_type(statement.Get(), column); }

void ExecuteSQLite(sqlite3* database, const char* sql, SQLiteRowCallback callback, void* argument) {
  CheckSQLiteResult(sqlite3_exec(database, sql, callback, argument, nullptr), database);
}

SQLiteTransaction::SQLiteTransaction(sqlite3* database, int type) : database_(database), active_(true) {
  switch (type) {
    case 0: ExecuteSQLite(database_, "begin deferred transaction"); break;
    case 1: ExecuteSQLite(database_, "begin immediate transaction"); break;
    case 2: ExecuteSQLite(database_, "begin exclusive transaction"); break;
    default: break;
  }
}

SQLiteTransaction::~SQLiteTransaction() {
  if (!active_) return;
  active_ = false;
  try {
    ExecuteSQLite(database_, "rollback transaction");
  } catch (...) {  // an exception already on its way must not be replaced
  }
}

void SQLiteTransaction::Commit() {
  ExecuteSQLite(database_, "commit transaction");
  active_ = false;
}

namespace {

void AppendStatementsOf(sqlite3* database, const char* sql, std::string& schema) {
  SQLiteStatement statement = PrepareSQLiteStatement(database, sql);
  while (StepSQLiteStatement(statement) == SQLiteRow) {
    const char* text = ColumnText(statement, 0);
    if (text != nullptr) schema += text;
    schema += ';';
  }
  CheckSQLiteResult(sqlite3_reset(statement.Get()), database);
}

}  // namespace

AutoUString<UTF8> DumpSQLiteSchema(sqlite3* database) {
  std::string schema;
  AppendStatementsOf(database,
                     "select sql from sqlite_master where sql is not null and type = 'table' order by name",
                     schema);
  AppendStatementsOf(database,
                     "select sql from sqlite_master where sql is not null and type = 'index' order by name",
                     schema);
  return AutoUString<UTF8>(UTF8Ref(schema));
}
