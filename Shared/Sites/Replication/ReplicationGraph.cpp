#include "Shared/Sites/Replication/ReplicationGraph.h"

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

std::size_t VertexIndex(const ReplicationServerMap& servers, std::uint8_t id) {
  const auto found = servers.find(id);
  if (found == servers.end()) throw ReplicationGraphException();
  return static_cast<std::size_t>(std::distance(servers.begin(), found));
}

}  // namespace

ReplicationGraph::ReplicationGraph(ReplicationServerMap servers, ReplicationEdgeMap edges)
    : servers_(std::move(servers)), edges_(std::move(edges)) {}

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
