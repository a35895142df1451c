#include "Shared/Store/Queries/QueryStore.h"

#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Platform/Clocks.h"
#include "Shared/Portable/Settings/ConfigurationNumber.h"
#include "Shared/Store/Queries/ClientQuery.h"

#include <iterator>

std::uint64_t QueryStoreMemoryLimit() {
  const ConfigurationNumber megabytes(ConfigurationScope::ClientSetting, "ORVRelay", "Query", "MemoryLimit", 100);
  // 64-bit, so that no setting can wrap the limit round to a small one.
  return static_cast<std::uint64_t>(megabytes.Value()) * 1048576u;
}

bool QueryStore::Add(const ClientQuery& query) {
  const std::uint64_t limit = QueryStoreMemoryLimit();
  const std::uint64_t size = query.queryBody.Length();
  if (size > limit) return false;

  const std::lock_guard<std::mutex> guard(lock_);
  const auto [added, inserted] =
      entries_.try_emplace(query.queryID, Entry{query.queryID, GetCurrentUniversalTime(), query.queryBody});
  if (!inserted) return false;
  totalBytes_ += size;
  while (totalBytes_ > limit && !entries_.empty()) {
    const auto oldest = entries_.begin();
    totalBytes_ -= oldest->second.body.Length();
    entries_.erase(oldest);
  }
  return true;
}

AutoUString<UTF8> QueryStore::Find(std::uint32_t queryID) const {
  const std::lock_guard<std::mutex> guard(lock_);
  const auto found = entries_.find(queryID);
  return found == entries_.end() ? AutoUString<UTF8>() : found->second.body;
}

void QueryStore::Clean(std::int64_t threshold, std::uint64_t budget) {
  const std::lock_guard<std::mutex> guard(lock_);
  std::uint64_t kept = 0;
  for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
    kept += entry->second.body.Length();
    if (kept <= budget && entry->second.storedAt >= threshold) continue;
    kept -= entry->second.body.Length();
    // entry.base() is the entry above the one that broke the rules.
    entries_.erase(entries_.begin(), entry.base());
    totalBytes_ = kept;
    if (IsLogCategoryEnabled("debug")) LogLine("debug") << "Memory or Time limit reached. Cleaning up.";
    return;
  }
  totalBytes_ = kept;
}

std::uint64_t QueryStore::TotalBytes() const {
  const std::lock_guard<std::mutex> guard(lock_);
  return totalBytes_;
}

QueryStore& GetGlobalLookupMap() {
  static QueryStore store;
  return store;
}
