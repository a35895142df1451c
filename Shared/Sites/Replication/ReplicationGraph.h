// The replication links between the root servers of a deployment as a
// directed graph, loaded from and saved to the database: servers are
// vertices, a link from a source server to a destination server is a
// weighted edge. Path questions look for the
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
#include <string_view>
#include <utility>
#include <vector>

class DatabaseConnection;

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

// Links of weight 0 are left out, and so are links that start or end at a
// deleted server; a link never seen has no connectivity row.
inline constexpr char ReplicationEdgesSelect[] =
    "select w.SrcServerID, w.DstServerID, w.EdgeWeight, c.IsConnected, c.LastError, c.LastReplicationTime "
    "from REPLICATION_EDGE_WEIGHTS w left join REPLICATION_EDGE_CONNECTIVITY c on c.SrcServerID = w.SrcServerID "
    "and c.DstServerID = w.DstServerID where w.EdgeWeight <> 0 "
    "and w.SrcServerID in (select ServerID from REPLICATION_SERVERS where IsDeleted = 0) "
    "and w.DstServerID in (select ServerID from REPLICATION_SERVERS where IsDeleted = 0)";

// The weight of one link; like a server's change, it raises the row's version
// vector and clears its origin.
struct UpdateReplicationEdgeWeightCall {
  static constexpr std::string_view SQLServer = "{ call update_replication_edge_weights( ?, ?, ? ) }";
  static constexpr std::string_view Relda = "{ call update_replication_edge_weights( ?, ?, ? ) }";
  static constexpr std::string_view PostgreSQL =
      "INSERT INTO REPLICATION_EDGE_WEIGHTS (SrcServerID, DstServerID, EdgeWeight, ManyVersion) "
      "VALUES (?, ?, ?, dbo.fn_IncrementManyVersion(''::bytea)) "
      "ON CONFLICT (SrcServerID, DstServerID) DO UPDATE SET EdgeWeight = EXCLUDED.EdgeWeight, "
      "ManyVersion = dbo.fn_IncrementManyVersion(REPLICATION_EDGE_WEIGHTS.ManyVersion), "
      "OriginServerID = NULL, OriginSequence = NULL";
};

class ReplicationGraph {
public:
  ReplicationGraph(ReplicationServerMap servers, ReplicationEdgeMap edges);
  // The live servers and their links.
  explicit ReplicationGraph(DatabaseConnection& connection);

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

// Every server, then every link's weight; nothing is committed.
void SaveReplicationGraph(DatabaseConnection& connection, const ReplicationGraph& graph);
