#include "Shared/Store/Replication/ReplicationRoutes.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Sites/Replication/ReplicationGraph.h"
#include "Shared/Sites/ReplicationServerList.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <boost/config.hpp>
#include <boost/graph/exception.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Servers 1 (A), 2 (B) and 3 (C); data flows along the links C -> B -> A
// (weight 1 each) and C -> A (weight 5).
class ReplicationRoutesTest : public SchemaDatabaseTest {
protected:
  void SetUp() override {
    SchemaDatabaseTest::SetUp();
    connection_ = Connect();
    Run("INSERT INTO REPLICATION_SERVERS (ServerID, DNS, URL, IntervalSeconds, IsDeleted) VALUES "
        "(1, 'a', 'https://a:8443/', 60, 0), (2, 'b', 'https://b:8443/', 120, 0), "
        "(3, 'c', 'https://c:8443/', 180, 0)");
    Run("INSERT INTO REPLICATION_EDGE_WEIGHTS (SrcServerID, DstServerID, EdgeWeight) VALUES "
        "(2, 1, 1), (3, 2, 1), (3, 1, 5)");
  }
  void Run(const std::string& sql) { ODBCStatement(connection_->GetODBCConnection()).ExecuteDirect(UTF8Ref(sql)); }
  void SetConnected(int source, int destination, int connected) {
    Run("INSERT INTO REPLICATION_EDGE_CONNECTIVITY (SrcServerID, DstServerID, IsConnected) VALUES (" +
        std::to_string(source) + ", " + std::to_string(destination) + ", " + std::to_string(connected) + ")");
  }

  std::unique_ptr<DatabaseConnection> connection_;
};

}  // namespace

TEST_F(ReplicationRoutesTest, CheapestChainsGiveHopsAndUsedLinks) {
  SetConnected(2, 1, 1);
  SetConnected(3, 2, 1);
  SetConnected(3, 1, 1);
  ReplicationServerList list;
  FillReplicationRoutes(*connection_, 1, list);
  EXPECT_EQ(list.Get(1).nextHop, 1);
  EXPECT_EQ(list.Get(2).nextHop, 2);
  EXPECT_EQ(list.Get(3).nextHop, 2);
  // Every entry carries this server's interval.
  EXPECT_EQ(list.Get(3).interval, 60'000'000);
  EXPECT_EQ(list.Get(3).url.View(), "https://c:8443/");
  EXPECT_TRUE(list.Get(2).linkUsed);
  EXPECT_FALSE(list.Get(3).linkUsed);
}

TEST_F(ReplicationRoutesTest, AnUnconnectedLinkStillRoutesButIsNotUsed) {
  SetConnected(2, 1, 0);
  ReplicationServerList list;
  FillReplicationRoutes(*connection_, 1, list);
  EXPECT_EQ(list.Get(3).nextHop, 2);
  EXPECT_FALSE(list.Get(2).linkUsed);
  EXPECT_FALSE(list.Get(3).linkUsed);
}

TEST_F(ReplicationRoutesTest, ServersWithoutAChainAreTheirOwnHop) {
  Run("INSERT INTO REPLICATION_SERVERS (ServerID, DNS, URL, IntervalSeconds, IsDeleted) VALUES "
      "(4, 'd', 'https://d:8443/', 60, 0)");
  ReplicationServerList list;
  // Computed on C: no link ends at C, so no server has a chain to it.
  FillReplicationRoutes(*connection_, 3, list);
  for (const std::uint8_t id : {1, 2, 3, 4}) EXPECT_EQ(list.Get(id).nextHop, id) << int(id);
  EXPECT_EQ(list.Get(1).interval, 180'000'000);
  ReplicationServerList onD;
  FillReplicationRoutes(*connection_, 4, onD);
  EXPECT_EQ(onD.Get(4).nextHop, 4);
  EXPECT_FALSE(onD.Get(4).linkUsed);
}

TEST_F(ReplicationRoutesTest, FailuresLeaveTheListUnchanged) {
  ReplicationServerList list;
  EXPECT_THROW(FillReplicationRoutes(*connection_, 9, list), NoSuchReplicationServer);
  EXPECT_THROW(list.Get(1), ReplicationServerNotListed);

  Run("UPDATE REPLICATION_EDGE_WEIGHTS SET EdgeWeight = -1 WHERE SrcServerID = 3 AND DstServerID = 2");
  EXPECT_THROW(FillReplicationRoutes(*connection_, 1, list), boost::negative_edge);
  EXPECT_THROW(list.Get(1), ReplicationServerNotListed);
}

TEST(ReplicationRoutesGraphTest, ListedServersKeepTheirEntries) {
  ReplicationServerMap servers;
  servers[1].url = AutoUString<UTF8>(UTF8Ref("https://a:1/"));
  servers[2].url = AutoUString<UTF8>(UTF8Ref("https://b:1/"));
  ReplicationEdgeMap edges;
  edges[{2, 1}].weight = 1;
  edges[{2, 1}].connected = true;
  const ReplicationGraph graph(servers, edges);
  ReplicationServerList list;
  list.AddServer(2, "https://old:2/", 5, 2);
  FillReplicationRoutes(graph, 1, list);
  EXPECT_EQ(list.Get(2).url.View(), "https://old:2/");
  EXPECT_TRUE(list.Get(2).linkUsed);
}
