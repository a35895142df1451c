#include "Shared/Database/SQLiteDatabase.h"

#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

struct DatabaseCloser {
  void operator()(sqlite3* database) const { CloseSQLiteDatabase(database); }
};
using OwnedDatabase = std::unique_ptr<sqlite3, DatabaseCloser>;

class SQLiteDatabaseTest : public ::testing::Test {
protected:
  OwnedDatabase Open(std::int64_t busyTimeout = INT64_MAX, int mode = SQLiteOpenReadWrite) {
    return OwnedDatabase(OpenSQLiteDatabase(UTF8Ref(path_), busyTimeout, mode));
  }
  std::int64_t Count(sqlite3* database, const char* sql) {
    SQLiteStatement statement = PrepareSQLiteStatement(database, sql);
    EXPECT_EQ(StepSQLiteStatement(statement), SQLiteRow);
    return ColumnInt64(statement, 0);
  }

  TemporaryDirectory directory_;
  std::string path_ = directory_.Join("local.db");
};

TEST_F(SQLiteDatabaseTest, ReadOnlyOpenOfAMissingFileFailsAndOtherModesCreateIt) {
  try {
    Open(INT64_MAX, SQLiteOpenReadOnly);
    FAIL() << "opened a missing file";
  } catch (const SQLite::Error& error) {
    EXPECT_EQ(error.ResultCode() & 0xFF, SQLITE_CANTOPEN);
    EXPECT_TRUE(std::string(error.what()).ends_with("(SQLite error 0-14)")) << error.what();
  }
  EXPECT_FALSE(std::filesystem::exists(path_));
  Open();
  EXPECT_TRUE(std::filesystem::exists(path_));
  Open(INT64_MAX, SQLiteOpenReadOnly);
}

TEST(SQLiteErrorTest, MessageCarriesExtendedAndPrimaryCodes) {
  struct Case {
    const char* message;
    int code;
    const char* text;
  } cases[] = {
      {"disk I/O error", 266, "disk I/O error (SQLite error 1-10)"},
      {"database is locked", 5, "database is locked (SQLite error 0-5)"},
      {nullptr, 2067, " (SQLite error 8-19)"},
  };
  for (const Case& c : cases) {
    const SQLite::Error error(c.message, c.code);
    const SQLite::Error copy(error);
    EXPECT_STREQ(copy.what(), c.text);
  }
}

TEST_F(SQLiteDatabaseTest, StepsRowsBindsAndReportsConstraintViolations) {
  OwnedDatabase database = Open(1500000);
  ExecuteSQLite(database.get(), "create table T (K integer primary key, B blob, S text)");
  {
    SQLiteStatement insert = PrepareSQLiteStatement(database.get(), "insert into T values (?, ?, ?)");
    BindInt64(insert, 1, 7);
    const std::string bytes("a\0b", 3);
    BindBlob(insert, 2, ConstData(bytes), SQLITE_TRANSIENT);
    BindText(insert, 3, "text", -1, SQLITE_STATIC);
    EXPECT_EQ(StepSQLiteStatement(insert), SQLiteDone);
    EXPECT_EQ(insert.LastStepResult(), SQLiteDone);
  }
  SQLiteStatement select = PrepareSQLiteStatement(database.get(), "select K, B, S from T");
  ASSERT_EQ(StepSQLiteStatement(select), SQLiteRow);
  EXPECT_EQ(ColumnInt64(select, 0), 7);
  EXPECT_EQ(ColumnBlob(select, 1).View(), std::string_view("a\0b", 3));
  EXPECT_STREQ(ColumnText(select, 2), "text");
  EXPECT_EQ(ColumnType(select, 0), SQLITE_INTEGER);
  EXPECT_EQ(StepSQLiteStatement(select), SQLiteDone);

  SQLiteStatement duplicate = PrepareSQLiteStatement(database.get(), "insert into T (K) values (7)");
  try {
    StepSQLiteStatement(duplicate);
    FAIL() << "duplicate key stored";
  } catch (const SQLite::Error& error) {
    EXPECT_TRUE(std::string(error.what()).ends_with("(SQLite error 6-19)")) << error.what();
  }
  EXPECT_THROW(PrepareSQLiteStatement(database.get(), "select nonsense from"), SQLite::Error);
}

// Collects the text of every statement the database runs.
int RecordStatement(unsigned, void* context, void* statement, void*) {
  static_cast<std::vector<std::string>*>(context)->push_back(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
  return 0;
}

TEST_F(SQLiteDatabaseTest, TransactionsCommitOrRollBack) {
  OwnedDatabase database = Open();
  ExecuteSQLite(database.get(), "create table T (K integer)");
  std::vector<std::string> sent;
  sqlite3_trace_v2(database.get(), SQLITE_TRACE_STMT, RecordStatement, &sent);
  const char* begins[] = {"begin deferred transaction", "begin immediate transaction", "begin exclusive transaction"};
  for (int type : {0, 1, 2}) {
    sent.clear();
    {
      SQLiteTransaction transaction(database.get(), type);
      ExecuteSQLite(database.get(), "insert into T values (1)");
    }
    EXPECT_EQ(sent, (std::vector<std::string>{begins[type], "insert into T values (1)", "rollback transaction"}));
  }
  EXPECT_EQ(Count(database.get(), "select count(*) from T"), 0);

  sent.clear();
  {
    SQLiteTransaction transaction(database.get(), 1);
    ExecuteSQLite(database.get(), "insert into T values (1)");
    transaction.Commit();
  }
  EXPECT_EQ(sent, (std::vector<std::string>{"begin immediate transaction", "insert into T values (1)",
                                            "commit transaction"}));
  EXPECT_EQ(Count(database.get(), "select count(*) from T"), 1);

  ExecuteSQLite(database.get(), "begin");
  EXPECT_THROW(SQLiteTransaction(database.get(), 0), SQLite::Error);
}

TEST_F(SQLiteDatabaseTest, TransactionOfAnotherTypeBeginsNothing) {
  OwnedDatabase database = Open();
  { SQLiteTransaction transaction(database.get(), 9); }  // its rollback fails and is swallowed
  EXPECT_EQ(sqlite3_get_autocommit(database.get()), 1);
}

TEST_F(SQLiteDatabaseTest, SchemaDumpListsTablesThenIndexesByName) {
  OwnedDatabase database = Open();
  EXPECT_EQ(DumpSQLiteSchema(database.get()).Ref().View(), "");
  ExecuteSQLite(database.get(),
                "create table B (x); create table A (y); create index I on A (y); create view V as select 1");
  EXPECT_EQ(DumpSQLiteSchema(database.get()).Ref().View(),
            "CREATE TABLE A (y);CREATE TABLE B (x);CREATE INDEX I on A (y);");
}

TEST_F(SQLiteDatabaseTest, BusyTimeOutIsGivenInMicroseconds) {
  OwnedDatabase first = Open();
  ExecuteSQLite(first.get(), "create table T (K integer)");
  SQLiteTransaction hold(first.get(), 2);
  OwnedDatabase second = Open(1000);
  try {
    ExecuteSQLite(second.get(), "insert into T values (1)");
    FAIL() << "wrote past an exclusive lock";
  } catch (const SQLite::Error& error) {
    EXPECT_EQ(error.ResultCode(), SQLITE_BUSY);
    EXPECT_TRUE(std::string(error.what()).ends_with("(SQLite error 0-5)")) << error.what();
  }
}

TEST_F(SQLiteDatabaseTest, ClosingWithAnOpenStatementRaisesBusy) {
  sqlite3* database = OpenSQLiteDatabase(UTF8Ref(path_), INT64_MAX, SQLiteOpenReadWrite);
  {
    SQLiteStatement statement = PrepareSQLiteStatement(database, "select 1");
    EXPECT_THROW(CloseSQLiteDatabase(database), SQLite::Error);
  }
  CloseSQLiteDatabase(database);
  CloseSQLiteDatabase(nullptr);
}

}  // namespace
