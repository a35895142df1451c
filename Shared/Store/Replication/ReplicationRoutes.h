// Records in a server's ReplicationServerList how the data of every other
// root server reaches it: the neighbour each server's cheapest chain of
// replication links arrives through, and for each link that ends at this
// server whether it is connected and carries such a chain.
#pragma once

#include <cstdint>

class DatabaseConnection;
class ReplicationGraph;
class ReplicationServerList;

// Loads the graph from the database and fills the list. Every server is added
// with its URL, this server's replication interval and its next hop (itself
// for this server and for servers without a chain); servers the list holds
// already keep their entries. NoSuchReplicationServer, before anything is
// recorded, when this server is not a live one; a link of negative weight
// raises boost::negative_edge.
void FillReplicationRoutes(DatabaseConnection& connection, std::uint8_t serverID, ReplicationServerList& list);
// The same from a graph at hand.
void FillReplicationRoutes(const ReplicationGraph& graph, std::uint8_t serverID, ReplicationServerList& list);
