#include "Shared/Sites/Replication/ReplicationGraph.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/SQLTimestamp.h"
#include "Shared/Database/StatementText.h"

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <boost/property_map/property_map.hpp>

#include <functional>
#include <iterator>
#include <limits>

namespace {

constexpr std::int32_t Unreached = std::numeric_limits<std::int32_t>::max();

using SearchGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                          boost::property<boost::edge_weight_t, std::int32_t>>;

struct SaturatingSum {
  std::int32_t operator()(std::int32_t distance, std::int32_t weight) const noexcept {
    const std::int64_t sum = static_cast<std::int64_t>(distance) + weight;
    return sum >= Unreached ? Unreached : static_cast<std::int32_t>(sum);
  }
};

std::int32_t IntegerColumn(ODBCStatement& statement, SQLUSMALLINT column, SQLLEN& indicator) {
  SQLINTEGER value = 0;
  statement.CheckResult(SQLGetData(statement.GetHandle(), column, SQL_C_SLONG, &value, sizeof value, &indicator));
  return indicator == SQL_NULL_DATA ? 0 : value;
}

ReplicationEdgeMap LoadEdges(DatabaseConnection& connection) {
  ODBCStatement statement(connection.GetODBCConnection());
  statement.ExecuteDirect(UTF8Ref(ReplicationEdgesSelect));
  ReplicationEdgeMap edges;
  while (statement.Fetch()) {
    SQLLEN indicator = 0;
    const auto source = static_cast<std::uint8_t>(IntegerColumn(statement, 1, indicator));
    const auto destination = static_cast<std::uint8_t>(IntegerColumn(statement, 2, indicator));
    ReplicationEdge edge;
    edge.weight = IntegerColumn(statement, 3, indicator);
    edge.connected = IntegerColumn(statement, 4, indicator) != 0;
    edge.lastError = statement.GetStringColumn(5);
    SQL_TIMESTAMP_STRUCT time{};
    statement.CheckResult(
        SQLGetData(statement.GetHandle(), 6, SQL_C_TYPE_TIMESTAMP, &time, sizeof time, &indicator));
    if (indicator != SQL_NULL_DATA) edge.lastReplicationTime = DateTimeFromSQLTimestamp(time);
    edges.insert_or_assign({source, destination}, std::move(edge));
  }
  return edges;
}

std::size_t VertexIndex(const ReplicationServerMap& servers, std::uint8_t id) {
  const auto found = servers.find(id);
  if (found == servers.end()) throw ReplicationGraphException();
  return static_cast<std::size_t>(std::distance(servers.begin(), found));
}

}  // namespace

ReplicationGraph::ReplicationGraph(ReplicationServerMap servers, ReplicationEdgeMap edges)
    : servers_(std::move(servers)), edges_(std::move(edges)) {}

ReplicationGraph::ReplicationGraph(DatabaseConnection& connection)
    : servers_(GetReplicationServers(connection)), edges_(LoadEdges(connection)) {}

ReplicationServer& ReplicationGraph::GetServer(std::uint8_t id) {
  const auto found = servers_.find(id);
  if (found == servers_.end()) throw NoSuchReplicationServer();
  return found->second;
}

ReplicationEdge& ReplicationGraph::GetEdge(std::uint8_t source, std::uint8_t destination) {
  const auto found = edges_.find({source, destination});
  if (found == edges_.end()) throw NoSuchReplicationEdge();
  return found->second;
}

std::map<std::uint8_t, std::uint8_t> ReplicationGraph::ShortestPathPredecessors(const ReplicationGraph& graph,
                                                                                 std::uint8_t root) {
  const ReplicationServerMap& servers = graph.servers_;
  const std::size_t rootIndex = VertexIndex(servers, root);

  // Links are followed against their direction: the search leaves a server
  // through the links that end at it.
  SearchGraph search(servers.size());
  for (const auto& [key, edge] : graph.edges_)
    boost::add_edge(VertexIndex(servers, key.second), VertexIndex(servers, key.first), edge.weight, search);

  std::vector<std::int32_t> distances(servers.size(), Unreached);
  std::vector<std::size_t> predecessors(servers.size());
  for (std::size_t i = 0; i < predecessors.size(); ++i) predecessors[i] = i;
  boost::dijkstra_shortest_paths(
      search, rootIndex,
      boost::predecessor_map(boost::make_iterator_property_map(predecessors.begin(),
                                                               boost::get(boost::vertex_index, search)))
          .distance_map(
              boost::make_iterator_property_map(distances.begin(), boost::get(boost::vertex_index, search)))
          .distance_compare(std::less<std::int32_t>())
          .distance_combine(SaturatingSum())
          .distance_inf(Unreached)
          .distance_zero(0));

  std::vector<std::uint8_t> ids;
  ids.reserve(servers.size());
  for (const auto& entry : servers) ids.push_back(entry.first);
  std::map<std::uint8_t, std::uint8_t> result;
  for (std::size_t i = 0; i < ids.size(); ++i) result.emplace(ids[i], ids[predecessors[i]]);
  return result;
}

std::vector<std::uint8_t> ReplicationGraph::DirectSuccessors(const ReplicationGraph& graph, std::uint8_t root) {
  std::vector<std::uint8_t> successors;
  for (const auto& [server, predecessor] : ShortestPathPredecessors(graph, root))
    if (server != root && predecessor == root) successors.push_back(server);
  return successors;
}

std::uint8_t ReplicationGraph::NextHop(const ReplicationGraph& graph, std::uint8_t root, std::uint8_t server) {
  const auto predecessors = ShortestPathPredecessors(graph, root);
  std::uint8_t current = server;
  // Each step moves one link nearer the root, so the walk ends within as many
  // steps as there are servers.
  for (std::size_t steps = 0; steps <= predecessors.size(); ++steps) {
    const auto found = predecessors.find(current);
    if (found == predecessors.end() || found->second == current) return server;
    if (found->second == root) return current;
    current = found->second;
  }
  return server;
}

void SaveReplicationGraph(DatabaseConnection& connection, const ReplicationGraph& graph) {
  UpdateReplicationServers(connection, graph.Servers());
  ODBCStatement statement(connection.GetODBCConnection());
  const UTF8Ref sql(StatementText<UpdateReplicationEdgeWeightCall>(connection.GetDatabaseKind()));
  for (const auto& [key, edge] : graph.Edges()) {
    SQLINTEGER values[3] = {key.first, key.second, edge.weight};
    const SQLSMALLINT types[3] = {SQL_TINYINT, SQL_TINYINT, SQL_INTEGER};
    for (SQLUSMALLINT i = 0; i < 3; ++i)
      statement.CheckResult(SQLBindParameter(statement.GetHandle(), static_cast<SQLUSMALLINT>(i + 1),
                                             SQL_PARAM_INPUT, SQL_C_SLONG, types[i], 0, 0, &values[i], 0, nullptr));
    statement.ExecuteDirect(sql);
    statement.CloseCursor();
    statement.ResetParameters();
  }
}
