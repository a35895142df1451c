#include "Shared/Database/SiteLock.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/DatabaseTransaction.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCStatement.h"
#include "tests/Support/PostgresTestServer.h"
#include "tests/Support/RecordingConnection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SiteLockTest : public PostgresDatabaseTest {
protected:
  void SetUp() override {
    PostgresDatabaseTest::SetUp();
    writer_ = Connect();
    other_ = Connect();
    Run(*writer_, "CREATE TABLE items (v int)");
    // A lock that another connection holds fails the request quickly
    // instead of waiting for it.
    Run(*other_, "SET lock_timeout = 200");
  }
  static void Run(DatabaseConnection& connection, const std::string& sql) {
    ODBCStatement(connection.GetODBCConnection()).ExecuteDirect(sql);
  }
  std::string Committed() {
    ODBCStatement statement(other_->GetODBCConnection());
    statement.ExecuteDirect(UTF8Ref("SELECT count(*) FROM items"));
    return statement.Fetch() ? statement.GetStringColumn(1).ToStdString() : "(none)";
  }
  void Insert() { Run(*writer_, "INSERT INTO items VALUES (1)"); }
  // Whether the other connection gets the lock now.
  bool OtherLocks(const char* siteName, bool exclusive) {
    try {
      DatabaseTransaction transaction = exclusive ? LockSiteExclusive(*other_, UTF8Ref(std::string(siteName)))
                                                  : LockSiteShared(*other_, UTF8Ref(std::string(siteName)));
      transaction.Commit();
      return true;
    } catch (const ODBCException&) {
      return false;
    }
  }

  std::unique_ptr<DatabaseConnection> writer_;
  std::unique_ptr<DatabaseConnection> other_;
};

TEST_F(SiteLockTest, AnExclusiveLockExcludesOthersUntilItsTransactionEnds) {
  {
    DatabaseTransaction transaction = LockSiteExclusive(*writer_, UTF8Ref("ActionSite"));
    EXPECT_FALSE(OtherLocks("ActionSite", true));
    EXPECT_FALSE(OtherLocks("ActionSite", false));
    // Names are exact: another spelling is another site.
    EXPECT_TRUE(OtherLocks("actionsite", true));
    EXPECT_TRUE(OtherLocks("USERINFO", true));
    transaction.Commit();
  }
  EXPECT_TRUE(OtherLocks("ActionSite", true));
}

TEST_F(SiteLockTest, SharedLocksExcludeOnlyExclusiveOnes) {
  DatabaseTransaction transaction = LockSiteShared(*writer_, UTF8Ref("ActionSite"));
  EXPECT_TRUE(OtherLocks("ActionSite", false));
  EXPECT_FALSE(OtherLocks("ActionSite", true));
  transaction.Commit();
  EXPECT_TRUE(OtherLocks("ActionSite", true));
}

TEST_F(SiteLockTest, ANameWithQuotesIsOnlyAName) {
  const char* name = "x'); DROP TABLE items; --";
  {
    DatabaseTransaction transaction = LockSiteExclusive(*writer_, UTF8Ref(std::string(name)));
    EXPECT_FALSE(OtherLocks(name, true));
    transaction.Commit();
  }
  EXPECT_EQ(Committed(), "0");
}

TEST_F(SiteLockTest, ANestedTransactionLeavesTheCommitToItsOwner) {
  {
    DatabaseTransaction outer = LockSiteExclusive(*writer_, UTF8Ref("ActionSite"));
    EXPECT_TRUE(outer.IsOwner());
    {
      DatabaseTransaction inner = LockSiteExclusive(*writer_, UTF8Ref("ActionSite"));
      EXPECT_FALSE(inner.IsOwner());
      Insert();
      inner.Commit();
    }
    EXPECT_EQ(Committed(), "0");
    EXPECT_FALSE(OtherLocks("ActionSite", true));
    outer.Commit();
  }
  EXPECT_EQ(Committed(), "1");
}

TEST_F(SiteLockTest, AnUncommittedTransactionRollsBackAndReleasesTheLock) {
  {
    DatabaseTransaction transaction = LockSiteExclusive(*writer_, UTF8Ref("ActionSite"));
    Insert();
  }
  EXPECT_EQ(Committed(), "0");
  EXPECT_TRUE(OtherLocks("ActionSite", true));
  // Autocommit is on again.
  Insert();
  EXPECT_EQ(Committed(), "1");
}

TEST_F(SiteLockTest, AFailedLockRollsItsTransactionBack) {
  DatabaseTransaction held = LockSiteExclusive(*other_, UTF8Ref("ActionSite"));
  Run(*writer_, "SET lock_timeout = 200");
  EXPECT_THROW(LockSiteExclusive(*writer_, UTF8Ref("ActionSite")), ODBCException);
  Insert();  // autocommit again
  EXPECT_EQ(Committed(), "1");
  held.Commit();
}

TEST(SiteLockStatementTest, SQLServerAndReldaTextsAreTheirOwn) {
  {
    RecordingConnection connection(DatabaseKind::SQLServer);
    RecordingConnection::TakeStatements();
    // The recording driver returns no value, which is no grant.
    EXPECT_THROW(LockSiteExclusive(connection.Connection(), UTF8Ref("ActionSite")), ODBCException);
    EXPECT_EQ(RecordingConnection::TakeStatements(),
              (std::vector<std::string>{"select top 0 * from EXTERNAL_OBJECT_DEFS", "{? = CALL sp_getapplock( ?, ? )}"}));
  }
  RecordingConnection relda(DatabaseKind::Relda);
  RecordingConnection::TakeStatements();
  struct Case {
    const char* site;
    bool exclusive;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"ActionSite", true, {"lock table sitelock_ActionSite in Exclusive mode"}},
      {"actionsite", false, {"lock table sitelock_actionsite in share mode"}},
      {"USERINFO", true, {"lock table sitelock_USERINFO in Exclusive mode"}},
      {"CustomSite_Test", true, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.site);
    DatabaseTransaction transaction = c.exclusive ? LockSiteExclusive(relda.Connection(), UTF8Ref(std::string(c.site)))
                                                  : LockSiteShared(relda.Connection(), UTF8Ref(std::string(c.site)));
    transaction.Commit();
    EXPECT_EQ(RecordingConnection::TakeStatements(), c.texts);
  }
}

}  // namespace
