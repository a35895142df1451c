#include "Shared/Sites/Replication/ReplicationGraph.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <boost/config.hpp>
#include <boost/graph/exception.hpp>
#include <gtest/gtest.h>

#include <string>

namespace {

using Link = std::tuple<std::uint8_t, std::uint8_t, std::int32_t>;

ReplicationGraph Graph(std::initializer_list<std::uint8_t> servers, std::initializer_list<Link> links) {
  ReplicationServerMap serverMap;
  for (const std::uint8_t id : servers) serverMap[id].url = AutoUString<UTF8>("https://server" + std::to_string(id));
  ReplicationEdgeMap edges;
  for (const auto& [source, destination, weight] : links) edges[{source, destination}].weight = weight;
  return ReplicationGraph(std::move(serverMap), std::move(edges));
}

using Predecessors = std::map<std::uint8_t, std::uint8_t>;

}  // namespace

TEST(ReplicationGraphTest, SingleServerAndUnreachableServers) {
  const ReplicationGraph one = Graph({4}, {});
  EXPECT_EQ(ReplicationGraph::ShortestPathPredecessors(one, 4), (Predecessors{{4, 4}}));
  EXPECT_TRUE(ReplicationGraph::DirectSuccessors(one, 4).empty());
  EXPECT_EQ(ReplicationGraph::NextHop(one, 4, 4), 4);
  EXPECT_THROW(ReplicationGraph::ShortestPathPredecessors(one, 5), ReplicationGraphException);

  // A link (b, a) reaches a from b; the reverse link alone does not.
  const ReplicationGraph forward = Graph({1, 2}, {{2, 1, 10}});
  EXPECT_EQ(ReplicationGraph::NextHop(forward, 1, 2), 2);
  EXPECT_EQ(ReplicationGraph::DirectSuccessors(forward, 1), std::vector<std::uint8_t>{2});
  const ReplicationGraph backward = Graph({1, 2}, {{1, 2, 10}});
  EXPECT_EQ(ReplicationGraph::ShortestPathPredecessors(backward, 1), (Predecessors{{1, 1}, {2, 2}}));
  EXPECT_TRUE(ReplicationGraph::DirectSuccessors(backward, 1).empty());
  EXPECT_EQ(ReplicationGraph::NextHop(backward, 1, 2), 2);
  EXPECT_EQ(ReplicationGraph::NextHop(backward, 1, 9), 9);
}

TEST(ReplicationGraphTest, CheapestChainsDecideTheHops) {
  // 4 -> 3 -> 2 -> 1 costs 3; 4 -> 1 directly costs 5; 3 -> 1 costs 7.
  const ReplicationGraph graph = Graph({1, 2, 3, 4}, {{2, 1, 1}, {3, 2, 1}, {4, 3, 1}, {4, 1, 5}, {3, 1, 7}});
  EXPECT_EQ(ReplicationGraph::ShortestPathPredecessors(graph, 1), (Predecessors{{1, 1}, {2, 1}, {3, 2}, {4, 3}}));
  EXPECT_EQ(ReplicationGraph::DirectSuccessors(graph, 1), std::vector<std::uint8_t>{2});
  EXPECT_EQ(ReplicationGraph::NextHop(graph, 1, 4), 2);
  EXPECT_EQ(ReplicationGraph::NextHop(graph, 1, 2), 2);
  EXPECT_EQ(ReplicationGraph::NextHop(graph, 1, 1), 1);
}

TEST(ReplicationGraphTest, EqualChainsKeepTheFirstFound) {
  // 3 reaches 1 through 2 or directly, both at cost 2: the search sees the
  // link (2, 1) first and settles 2 before it meets (3, 1) again.
  const ReplicationGraph graph = Graph({1, 2, 3}, {{2, 1, 1}, {3, 1, 2}, {3, 2, 1}});
  const auto predecessors = ReplicationGraph::ShortestPathPredecessors(graph, 1);
  EXPECT_EQ(predecessors.at(3), 1);
  EXPECT_EQ(ReplicationGraph::DirectSuccessors(graph, 1), (std::vector<std::uint8_t>{2, 3}));
}

TEST(ReplicationGraphTest, CostsSaturateAndNegativeWeightsFail) {
  const ReplicationGraph huge = Graph({1, 2, 3}, {{2, 1, 2147483600}, {3, 2, 100}});
  EXPECT_EQ(ReplicationGraph::ShortestPathPredecessors(huge, 1), (Predecessors{{1, 1}, {2, 1}, {3, 3}}));
  EXPECT_EQ(ReplicationGraph::NextHop(huge, 1, 3), 3);

  const ReplicationGraph negative = Graph({1, 2}, {{2, 1, -1}});
  try {
    ReplicationGraph::NextHop(negative, 1, 2);
    FAIL() << "no exception";
  } catch (const boost::negative_edge& error) {
    EXPECT_STREQ(error.what(), "The graph may not contain an edge with negative weight.");
  }
}

TEST(ReplicationGraphTest, LookupsRefuseWhatIsAbsent) {
  ReplicationGraph graph = Graph({1, 2}, {{2, 1, 3}});
  graph.GetEdge(2, 1).weight = 8;
  EXPECT_EQ(graph.Edges().at({2, 1}).weight, 8);
  EXPECT_THROW(graph.GetEdge(1, 2), NoSuchReplicationEdge);
  EXPECT_EQ(graph.GetServer(2).url.View(), "https://server2");
  EXPECT_THROW(graph.GetServer(3), NoSuchReplicationServer);
}

namespace {

class ReplicationGraphDatabaseTest : public SchemaDatabaseTest {
protected:
  void SetUp() override {
    SchemaDatabaseTest::SetUp();
    connection_ = Connect();
    Run("INSERT INTO REPLICATION_SERVERS (ServerID, DNS, URL, IntervalSeconds, IsDeleted) VALUES "
        "(0, 'a', 'https://a', 60, 0), (1, 'b', 'https://b', 120, 0), (2, 'c', 'https://c', 60, 1)");
    Run("INSERT INTO REPLICATION_EDGE_WEIGHTS (SrcServerID, DstServerID, EdgeWeight) VALUES "
        "(1, 0, 5), (0, 1, 0), (2, 0, 1)");
    Run("INSERT INTO REPLICATION_EDGE_CONNECTIVITY (SrcServerID, DstServerID, IsConnected, LastReplicationTime, "
        "LastError) VALUES (1, 0, 1, '2024-05-06 07:08:09', 'timed out')");
  }
  void Run(const std::string& sql) { ODBCStatement(connection_->GetODBCConnection()).ExecuteDirect(UTF8Ref(sql)); }

  std::unique_ptr<DatabaseConnection> connection_;
};

}  // namespace

TEST_F(ReplicationGraphDatabaseTest, LoadsLiveServersAndWeightedLinksAndSavesThem) {
  ReplicationGraph graph(*connection_);
  EXPECT_EQ(graph.Servers().size(), 2u);
  EXPECT_EQ(graph.GetServer(1).interval, 120'000'000);
  ASSERT_EQ(graph.Edges().size(), 1u);
  const ReplicationEdge& edge = graph.GetEdge(1, 0);
  EXPECT_EQ(edge.weight, 5);
  EXPECT_TRUE(edge.connected);
  EXPECT_EQ(edge.lastError.View(), "timed out");
  ASSERT_TRUE(edge.lastReplicationTime.has_value());
  EXPECT_EQ(edge.lastReplicationTime->MicrosecondsSinceEpoch(), 1'714'979'289'000'000);
  EXPECT_EQ(ReplicationGraph::NextHop(graph, 0, 1), 1);

  graph.GetEdge(1, 0).weight = 9;
  graph.GetServer(0).interval = 30'000'000;
  SaveReplicationGraph(*connection_, graph);
  ReplicationGraph reloaded(*connection_);
  EXPECT_EQ(reloaded.GetEdge(1, 0).weight, 9);
  EXPECT_EQ(reloaded.GetServer(0).interval, 30'000'000);
}
