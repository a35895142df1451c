#include "Shared/Sites/ReplicationServerList.h"

#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Platform/Clocks.h"

namespace {

constexpr std::uint32_t DefaultPort = 80;

}  // namespace

ReplicationServerNotListed::ReplicationServerNotListed()
    : ExceptionPL("ReplicationServerList Error: ID Not Found") {}

void ReplicationServerList::AddServer(std::uint8_t serverID, UTF8Ref url, std::int64_t interval,
                                      std::uint8_t nextHop) {
  const std::lock_guard guard(lock_);
  if (entries_.contains(serverID)) return;
  const URLInfo parsed(url);
  ReplicationServerEntry entry;
  entry.url = AutoUString<UTF8>(url);
  entry.interval = interval;
  entry.nextHop = nextHop;
  entry.added = GetCurrentUniversalTime();
  if (parsed.HasAuthority()) entry.host = AutoUString<UTF8>(parsed.GetHost());
  entry.port = parsed.HasPort() ? parsed.GetPort() : DefaultPort;
  entries_.emplace(serverID, std::move(entry));
}

ReplicationServerEntry ReplicationServerList::Get(std::uint8_t serverID) const {
  const std::lock_guard guard(lock_);
  const auto entry = entries_.find(serverID);
  if (entry == entries_.end()) throw ReplicationServerNotListed();
  return entry->second;
}

void ReplicationServerList::SetLinkUsed(std::uint8_t serverID, bool used) {
  const std::lock_guard guard(lock_);
  const auto entry = entries_.find(serverID);
  if (entry != entries_.end()) entry->second.linkUsed = used;
}
