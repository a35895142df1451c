// The replication links between the root servers of a deployment as a
// directed graph: servers are vertices, a link from a source server to a
// destination server is a weighted edge. Path questions look for the
// cheapest chain of links from each server to a root, following links in
// their own direction; every question runs a fresh search. A link of
// negative weight makes every search that meets it raise boost::negative_edge.
#pragma once

#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Sites/ReplicationServers.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// A (source, destination) pair without a link.
class NoSuchReplicationEdge : public DebuggableException {};
// A search was asked about a root that is not one of the graph's servers.
class ReplicationGraphException : public DebuggableException {};

struct ReplicationEdge {
  // The cost of the link; links of weight 0 are not loaded.
  std::int32_t weight = 0;
  // False when the link was never seen.
  bool connected = false;
  AutoUString<UTF8> lastError;
  std::optional<DateTime> lastReplicationTime;
};

// Source first, then destination.
using ReplicationEdgeKey = std::pair<std::uint8_t, std::uint8_t>;
using ReplicationEdgeMap = std::map<ReplicationEdgeKey, ReplicationEdge>;

class ReplicationGraph {
public:
  ReplicationGraph(ReplicationServerMap servers, ReplicationEdgeMap edges);

  const ReplicationServerMap& Servers() const noexcept { return servers_; }
  const ReplicationEdgeMap& Edges() const noexcept { return edges_; }
  // NoSuchReplicationServer and NoSuchReplicationEdge when absent. The
  // records may be changed in place.
  ReplicationServer& GetServer(std::uint8_t id);
  ReplicationEdge& GetEdge(std::uint8_t source, std::uint8_t destination);

  // For every server, the next server on its cheapest chain of links to the
  // root; the root and every server without such a chain map to themselves.
  // Among chains of equal cost the first one found stays; costs stop at
  // 2147483647, which counts as unreached. ReplicationGraphException for an
  // unknown root.
  static std::map<std::uint8_t, std::uint8_t> ShortestPathPredecessors(const ReplicationGraph& graph,
                                                                        std::uint8_t root);
  // The servers other than the root whose cheapest chain is their own link to
  // the root, in ascending order.
  static std::vector<std::uint8_t> DirectSuccessors(const ReplicationGraph& graph, std::uint8_t root);
  // The last server before the root on the server's cheapest chain; the
  // server itself when it is the root, has no chain, or links to the root
  // directly.
  static std::uint8_t NextHop(const ReplicationGraph& graph, std::uint8_t root, std::uint8_t server);

private:
  ReplicationServerMap servers_;
  ReplicationEdgeMap edges_;
};
