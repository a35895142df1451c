// The bodies of the fast client queries this server has relayed, kept in
// memory by query id so that clients can fetch them. The store holds at most
// the configured number of megabytes of bodies: adding past that evicts the
// smallest (oldest) ids first. One process-wide instance; every operation
// locks it for its whole duration, so any thread may call.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <map>
#include <mutex>

struct ClientQuery;

class QueryStore {
public:
  // Stores the body under its id; false, storing nothing, when the body alone
  // exceeds the limit or the id is stored already (the first body stays).
  // The body just added can itself be evicted when its id is the smallest.
  bool Add(const ClientQuery& query);
  // Empty when the id is not stored.
  AutoUString<UTF8> Find(std::uint32_t queryID) const;
  // Keeps the newest entries whose bodies together fit the budget and that
  // were stored no earlier than the threshold (microseconds since 1970 UTC);
  // the first entry, going down from the largest id, that breaks either rule
  // goes with every entry below it.
  void Clean(std::int64_t threshold, std::uint64_t budget);
  std::uint64_t TotalBytes() const;

private:
  struct Entry {
    std::uint32_t queryID = 0;
    std::int64_t storedAt = 0;
    AutoUString<UTF8> body;
  };

  mutable std::mutex lock_;
  std::map<std::uint32_t, Entry> entries_;
  std::uint64_t totalBytes_ = 0;
};

// The bytes the store may hold: the client setting
// "_ORVRelay_Query_MemoryLimit" in megabytes (100 when unset), read anew.
std::uint64_t QueryStoreMemoryLimit();

QueryStore& GetGlobalLookupMap();
