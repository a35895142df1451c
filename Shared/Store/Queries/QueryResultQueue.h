// The fast query results that clients posted, queued in arrival order until
// the forwarder sends them to the parent. Each entry costs its length plus
// 104 bytes; the queue holds at most the configured number of megabytes and
// evicts from the front. One process-wide instance; every operation locks it
// for its whole duration, so any thread may call.
#pragma once

#include <cstdint>
#include <list>
#include <mutex>
#include <string>

struct QueuedQueryResult {
  // 1 for a result posted in its packed form, which is forwarded as it is.
  std::uint32_t isPacked = 0;
  std::string result;
};

class QueryResultQueue {
public:
  // The bytes an entry counts for.
  static constexpr std::uint64_t EntryOverhead = 104;

  // Refused silently when the entry alone costs more than the whole limit.
  void Add(QueuedQueryResult entry);
  // The entries from the front until their costs reach the budget, that
  // entry included, so the first entry is always taken; 0 takes everything.
  std::list<QueuedQueryResult> TakeUpTo(std::uint64_t budget);
  void Clear();
  std::uint64_t TotalBytes() const;

private:
  mutable std::mutex lock_;
  std::list<QueuedQueryResult> entries_;
  std::uint64_t totalBytes_ = 0;
};

// The bytes the queue may hold: the client setting
// "_ORVRelay_Query_ResultsMemoryLimit" in megabytes (100 when unset), read anew.
std::uint64_t QueryResultsMemoryLimit();

QueryResultQueue& GetQueryResultQueue();
