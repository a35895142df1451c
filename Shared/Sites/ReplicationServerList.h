// The replication servers as the routing computation sees them: for every
// server ID its URL, the local replication interval, the next hop towards it
// and whether this server's link to it carries a shortest route. Entries are
// added once and never replaced. Safe to use from several threads.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <map>
#include <mutex>

// "ReplicationServerList Error: ID Not Found".
class ReplicationServerNotListed : public ExceptionPL {
public:
  ReplicationServerNotListed();
};

struct ReplicationServerEntry {
  AutoUString<UTF8> url;
  // Microseconds.
  std::int64_t interval = 0;
  std::uint8_t nextHop = 0;
  // When the entry was added, microseconds since 1970 UTC.
  std::int64_t added = 0;
  AutoUString<UTF8> host;
  std::uint32_t port = 80;
  bool linkUsed = false;
};

class ReplicationServerList {
public:
  // Adds the server unless its ID is listed already; the host and port come
  // from the URL, port 80 when it names none.
  void AddServer(std::uint8_t serverID, UTF8Ref url, std::int64_t interval, std::uint8_t nextHop);
  // A copy of the entry; ReplicationServerNotListed for an unknown ID.
  ReplicationServerEntry Get(std::uint8_t serverID) const;
  // An unknown ID is ignored.
  void SetLinkUsed(std::uint8_t serverID, bool used);

private:
  mutable std::mutex lock_;
  std::map<std::uint8_t, ReplicationServerEntry> entries_;
};
