#include "Shared/Database/DatabaseConnectionPool.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/ODBCStatement.h"
#include "tests/Support/PostgresTestServer.h"
#include "tests/Support/RecordingConnection.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

class DatabaseConnectionPoolTest : public PostgresDatabaseTest {
protected:
  static std::string BackendOf(DatabaseConnection& connection) {
    ODBCStatement statement(connection.GetODBCConnection());
    statement.ExecuteDirect("SELECT pg_backend_pid()");
    EXPECT_TRUE(statement.Fetch());
    return statement.GetStringColumn(1).ToStdString();
  }
};

TEST_F(DatabaseConnectionPoolTest, GrowsLazilyAndHandsOutFirstInFirstOut) {
  DatabaseConnectionPool pool(Parameters(), 3);
  EXPECT_EQ(pool.ConnectionsMade(), 0u);
  EXPECT_TRUE(pool.TryTakeConnection().Empty());  // gives nothing back when dropped
  std::vector<DatabaseConnection*> made;
  {
    std::vector<DatabaseConnectionLease> leases;
    for (int i = 0; i < 3; ++i) {
      leases.push_back(pool.GetConnection());
      made.push_back(leases.back().Get());
      EXPECT_EQ(pool.ConnectionsMade(), static_cast<std::uint64_t>(i + 1));
    }
    EXPECT_TRUE(pool.TryTakeConnection().Empty());
    // Given back in the order 2, 0, 1.
    leases[2].Release();
    leases[0].Release();
    leases[1].Release();
  }
  for (const int expected : {2, 0, 1, 2}) {
    DatabaseConnectionLease lease = pool.GetConnection();
    EXPECT_EQ(lease.Get(), made[expected]);
  }
  EXPECT_EQ(pool.ConnectionsMade(), 3u);
}

TEST_F(DatabaseConnectionPoolTest, ATakerWaitsForTheOnlyConnection) {
  DatabaseConnectionPool pool(Parameters(), 1);
  DatabaseConnectionLease first = pool.GetConnection();
  DatabaseConnection* const connection = first.Get();
  std::promise<void> started;
  std::future<DatabaseConnection*> taken = std::async(std::launch::async, [&] {
    started.set_value();
    DatabaseConnectionLease second = pool.GetConnection();
    BackendOf(*second);
    return second.Get();
  });
  started.get_future().wait();
  first.Release();
  EXPECT_EQ(taken.get(), connection);
  EXPECT_EQ(pool.ConnectionsMade(), 1u);
}

TEST_F(DatabaseConnectionPoolTest, ConcurrentTakersNeverPassTheMaximum) {
  DatabaseConnectionPool pool(Parameters(), 2);
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 5; ++i) {
        DatabaseConnectionLease lease = pool.GetConnection();
        BackendOf(*lease);
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_LE(pool.ConnectionsMade(), 2u);
}

TEST_F(DatabaseConnectionPoolTest, InvalidatedConnectionsReconnectOnceAtTheirNextTake) {
  DatabaseConnectionPool pool(Parameters(), 3);
  std::vector<std::string> before;
  {
    std::vector<DatabaseConnectionLease> leases;
    for (int i = 0; i < 3; ++i) leases.push_back(pool.GetConnection());
    for (auto& lease : leases) before.push_back(BackendOf(*lease));
  }
  pool.InvalidateConnections();
  std::vector<std::string> after;
  for (int i = 0; i < 3; ++i) {
    DatabaseConnectionLease lease = pool.GetConnection();
    after.push_back(BackendOf(*lease));
    EXPECT_NE(after.back(), before[i]) << i;
  }
  DatabaseConnectionLease again = pool.GetConnection();
  EXPECT_EQ(BackendOf(*again), after[0]);
}

TEST_F(DatabaseConnectionPoolTest, RecoversAfterTheServerDroppedAConnection) {
  DatabaseConnectionPool pool(Parameters(), 2);
  {
    DatabaseConnectionLease lease = pool.GetConnection();
    Server().Execute("SELECT pg_terminate_backend(" + BackendOf(*lease) + ")");
    try {
      BackendOf(*lease);
      ADD_FAILURE() << "the dropped connection answered";
    } catch (const DatabaseConnectionError&) {
      pool.InvalidateConnections();
    }
  }
  DatabaseConnectionLease lease = pool.GetConnection();
  EXPECT_FALSE(BackendOf(*lease).empty());
  EXPECT_EQ(pool.ConnectionsMade(), 1u);
}

TEST_F(DatabaseConnectionPoolTest, FailedConnectsAndReconnectsLeaveThePoolAsItWas) {
  Server().Execute("CREATE ROLE pool_user LOGIN PASSWORD 'first'", DatabaseName());
  const std::string port = std::to_string(Server().Port());
  {
    DatabaseConnectionPool refused(
        DatabaseConnectionParameters("127.0.0.1", DatabaseKind::PostgreSQL, "pool_user", "wrong", DatabaseName(),
                                     port, ""),
        2);
    EXPECT_THROW(refused.GetConnection(), DatabaseConnectionError);
    EXPECT_EQ(refused.ConnectionsMade(), 0u);
  }
  DatabaseConnectionPool pool(
      DatabaseConnectionParameters("127.0.0.1", DatabaseKind::PostgreSQL, "pool_user", "first", DatabaseName(), port,
                                   ""),
      1);
  DatabaseConnection* const connection = pool.GetConnection().Get();
  Server().Execute("ALTER ROLE pool_user PASSWORD 'second'", DatabaseName());
  pool.InvalidateConnections();
  // The reconnect fails; the connection goes back idle, still doubtful.
  EXPECT_THROW(pool.GetConnection(), DatabaseConnectionError);
  EXPECT_THROW(pool.GetConnection(), DatabaseConnectionError);
  Server().Execute("ALTER ROLE pool_user PASSWORD 'first'", DatabaseName());
  DatabaseConnectionLease lease = pool.GetConnection();
  EXPECT_EQ(lease.Get(), connection);
  EXPECT_FALSE(BackendOf(*lease).empty());
  EXPECT_EQ(pool.ConnectionsMade(), 1u);
}

// A login time-out while reconnecting reaches the taker as a lost
// connection, its message marked once.
TEST(DatabaseConnectionPool, AReconnectTimeOutIsAConnectionError) {
  DatabaseConnectionPool pool(RecordingConnection::Parameters(DatabaseKind::SQLServer), 1);
  pool.GetConnection();
  pool.InvalidateConnections();
  RecordingConnection::FailNext("HYT00", 0, "Login timeout expired");
  try {
    pool.GetConnection();
    ADD_FAILURE() << "reconnected";
  } catch (const DatabaseConnectionError& e) {
    EXPECT_EQ(e.GetMessage().ToStdString(), "Database Error: Login timeout expired (S1T00: 0)");
  }
  EXPECT_FALSE(pool.GetConnection().Empty());
  EXPECT_EQ(pool.ConnectionsMade(), 1u);
}

}  // namespace
