// The root servers of a replicating deployment as the REPLICATION_SERVERS
// table lists them, this database's own server ID, and the server part of
// object IDs. Every call runs one statement on the caller's connection;
// nothing here commits.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <map>
#include <string_view>

class DatabaseConnection;
class ServerDataContext;

// An unknown or deleted server ID.
class NoSuchReplicationServer : public DebuggableException {};

struct ReplicationServer {
  AutoUString<UTF8> dns;
  AutoUString<UTF8> url;
  // Microseconds; the table holds whole seconds.
  std::int64_t interval = 0;
};

using ReplicationServerMap = std::map<std::uint8_t, ReplicationServer>;

// The change of one server's row; it raises the row's version vector and
// clears its origin, so that replication sends the change out.
struct UpdateReplicationServerCall {
  static constexpr std::string_view SQLServer = "{ call update_replication_servers( ?, ?, ?, ? ) }";
  static constexpr std::string_view Relda = "{ call update_replication_servers( ?, ?, ?, ? ) }";
  static constexpr std::string_view PostgreSQL =
      "INSERT INTO REPLICATION_SERVERS (ServerID, DNS, URL, IntervalSeconds, IsDeleted, ManyVersion) "
      "VALUES (?, ?, ?, ?, 0, dbo.fn_IncrementManyVersion(''::bytea)) "
      "ON CONFLICT (ServerID) DO UPDATE SET DNS = EXCLUDED.DNS, URL = EXCLUDED.URL, "
      "IntervalSeconds = EXCLUDED.IntervalSeconds, IsDeleted = 0, "
      "ManyVersion = dbo.fn_IncrementManyVersion(REPLICATION_SERVERS.ManyVersion), "
      "OriginServerID = NULL, OriginSequence = NULL";
};

// Raises NothingReturnedFromQuery without a DBINFO row.
std::uint8_t GetServerID(DatabaseConnection& connection);

// Raises NoSuchReplicationServer for an unknown or deleted ID. DNS names and
// URLs are cut to 256 characters.
ReplicationServer GetReplicationServer(DatabaseConnection& connection, std::uint8_t serverID);
// The servers not deleted.
ReplicationServerMap GetReplicationServers(DatabaseConnection& connection);
// Writes every entry in ascending ID, the interval in whole seconds.
void UpdateReplicationServers(DatabaseConnection& connection, const ReplicationServerMap& servers);
// Servers not deleted; more than 1 means root servers replicate among
// themselves.
std::uint8_t CountReplicationServers(DatabaseConnection& connection);

// Raises the version of a web-interface site unless it is already as high,
// over a connection of its own made from the server's database settings.
void RaiseWebUISiteVersion(UTF8Ref siteURL, std::int32_t version);
// The same on the caller's connection.
void RaiseWebUISiteVersion(DatabaseConnection& connection, UTF8Ref siteURL, std::int32_t version);

// An object ID carries the ID of the server that made it in bits 24 to 28;
// the object number is the rest but bit 31.
struct SplitObjectIDResult {
  std::uint8_t serverID = 0;
  std::uint32_t objectNumber = 0;
};
SplitObjectIDResult SplitObjectID(std::uint32_t objectID) noexcept;

// GET "server-id": this database's server ID as one byte.
void ServeServerID(const ServerDataContext& context);
