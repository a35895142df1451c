#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/ODBCTransaction.h"
#include "tests/Support/PostgresTestServer.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <string>

namespace {

class ODBCTransactionTest : public PostgresDatabaseTest {
protected:
  void SetUp() override {
    PostgresDatabaseTest::SetUp();
    connection_ = Connect();
    observer_ = Connect();
    Run(*connection_, "CREATE TABLE items (v int)");
  }
  static void Run(DatabaseConnection& connection, const std::string& sql) {
    ODBCStatement(connection.GetODBCConnection()).ExecuteDirect(sql);
  }
  static std::string Query(DatabaseConnection& connection, const std::string& sql) {
    ODBCStatement statement(connection.GetODBCConnection());
    statement.ExecuteDirect(sql);
    return statement.Fetch() ? statement.GetStringColumn(1).ToStdString() : "(none)";
  }
  // What another connection sees: only committed rows.
  std::string Committed() { return Query(*observer_, "SELECT count(*) FROM items"); }
  void Insert() { Run(*connection_, "INSERT INTO items VALUES (1)"); }
  SQLHDBC Handle() { return connection_->GetODBCConnection(); }

  std::unique_ptr<DatabaseConnection> connection_;
  std::unique_ptr<DatabaseConnection> observer_;
};

TEST_F(ODBCTransactionTest, InnerTransactionsJoinTheOuterOne) {
  {
    ODBCTransaction outer(Handle());
    EXPECT_TRUE(outer.IsOwner());
    Insert();
    {
      ODBCTransaction inner(Handle());
      EXPECT_FALSE(inner.IsOwner());
      Insert();
      inner.Commit();
    }
    EXPECT_EQ(Committed(), "0");
    outer.Commit();
    EXPECT_EQ(Committed(), "2");
    outer.Commit();  // does nothing
  }
  // Autocommit is back on.
  Insert();
  EXPECT_EQ(Committed(), "3");
}

TEST_F(ODBCTransactionTest, AnInnerRollbackDoomsTheOuterCommit) {
  {
    ODBCTransaction outer(Handle());
    Insert();
    {
      ODBCTransaction inner(Handle());
      Insert();
    }  // left without Commit
    EXPECT_THROW(outer.Commit(), ODBCNestedTransactionFailure);
    EXPECT_NO_THROW(outer.Commit());
  }
  EXPECT_EQ(Committed(), "0");
  // The registration went with the owner: the next transaction owns again.
  ODBCTransaction next(Handle());
  EXPECT_TRUE(next.IsOwner());
  Insert();
  next.Commit();
  EXPECT_EQ(Committed(), "1");
}

TEST_F(ODBCTransactionTest, LeavingTheOwnerWithoutCommitRollsBack) {
  {
    ODBCTransaction outer(Handle());
    Insert();
    ODBCTransaction inner(Handle());
    Insert();
    inner.Commit();
  }
  EXPECT_EQ(Committed(), "0");
  {
    ODBCTransaction explicitRollback(Handle());
    Insert();
    explicitRollback.Rollback();
    explicitRollback.Commit();  // does nothing
  }
  EXPECT_EQ(Committed(), "0");
}

TEST_F(ODBCTransactionTest, TransactionsOnTwoConnectionsStayApart) {
  const auto other = Connect();
  ODBCTransaction first(Handle());
  ODBCTransaction second(other->GetODBCConnection());
  EXPECT_TRUE(second.IsOwner());
  Insert();
  Run(*other, "INSERT INTO items VALUES (2)");
  {
    ODBCTransaction inner(other->GetODBCConnection());
    inner.Rollback();
  }
  first.Commit();
  EXPECT_EQ(Committed(), "1");
  EXPECT_THROW(second.Commit(), ODBCNestedTransactionFailure);
  EXPECT_EQ(Committed(), "1");
}

TEST_F(ODBCTransactionTest, AnIsolationLevelHoldsUntilItsTransactionEnds) {
  ODBCTransaction outer(Handle());
  {
    ODBCTransaction inner(Handle(), SQL_TXN_REPEATABLE_READ);
    EXPECT_EQ(Query(*connection_, "SHOW transaction_isolation"), "repeatable read");
    inner.Commit();
  }
  outer.Commit();
  EXPECT_EQ(Query(*connection_, "SHOW transaction_isolation"), "read committed");
  SQLULEN level = 0;
  SQLGetConnectAttr(Handle(), SQL_ATTR_TXN_ISOLATION, &level, SQL_IS_UINTEGER, nullptr);
  EXPECT_EQ(level, static_cast<SQLULEN>(SQL_TXN_READ_COMMITTED));
}

TEST_F(ODBCTransactionTest, AFailedCommitRaises) {
  Run(*connection_, "CREATE TABLE unique_later (v int UNIQUE DEFERRABLE INITIALLY DEFERRED)");
  {
    ODBCTransaction transaction(Handle());
    Run(*connection_, "INSERT INTO unique_later VALUES (1), (1)");
    try {
      transaction.Commit();
      ADD_FAILURE() << "committed";
    } catch (const ODBCException& e) {
      EXPECT_NE(e.GetMessage().View().find("23505"), std::string_view::npos) << e.GetMessage().View();
    }
  }
  EXPECT_EQ(Query(*observer_, "SELECT count(*) FROM unique_later"), "0");
  // The connection goes on in autocommit.
  Insert();
  EXPECT_EQ(Committed(), "1");
}

}  // namespace
