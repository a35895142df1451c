#include "Shared/Store/Replication/ReplicationRoutes.h"

#include "Shared/Sites/Replication/ReplicationGraph.h"
#include "Shared/Sites/ReplicationServerList.h"

#include <algorithm>

void FillReplicationRoutes(DatabaseConnection& connection, std::uint8_t serverID, ReplicationServerList& list) {
  const ReplicationGraph graph(connection);
  FillReplicationRoutes(graph, serverID, list);
}

void FillReplicationRoutes(const ReplicationGraph& graph, std::uint8_t serverID, ReplicationServerList& list) {
  const auto own = graph.Servers().find(serverID);
  if (own == graph.Servers().end()) throw NoSuchReplicationServer();
  // Every search runs before the list changes, so a failing one leaves it as
  // it was.
  const std::vector<std::uint8_t> successors = ReplicationGraph::DirectSuccessors(graph, serverID);
  std::vector<std::pair<std::uint8_t, std::uint8_t>> nextHops;
  for (const auto& entry : graph.Servers())
    nextHops.emplace_back(entry.first, ReplicationGraph::NextHop(graph, serverID, entry.first));

  for (const auto& [id, nextHop] : nextHops)
    list.AddServer(id, graph.Servers().at(id).url.Ref(), own->second.interval, nextHop);
  for (const auto& [key, edge] : graph.Edges()) {
    const auto [source, destination] = key;
    if (destination != serverID) continue;
    const bool onRoute = std::binary_search(successors.begin(), successors.end(), source);
    list.SetLinkUsed(source, edge.connected && onRoute);
  }
}
