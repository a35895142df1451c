#include "Shared/Store/Queries/QueryResultQueue.h"

#include "Shared/Portable/Settings/ConfigurationNumber.h"

#include <utility>

namespace {

std::uint64_t Cost(const QueuedQueryResult& entry) noexcept {
  return entry.result.size() + QueryResultQueue::EntryOverhead;
}

}  // namespace

std::uint64_t QueryResultsMemoryLimit() {
  const ConfigurationNumber megabytes(ConfigurationScope::ClientSetting, "ORVRelay", "Query", "ResultsMemoryLimit",
                                      100);
  return static_cast<std::uint64_t>(megabytes.Value()) * 1048576u;
}

void QueryResultQueue::Add(QueuedQueryResult entry) {
  const std::uint64_t limit = QueryResultsMemoryLimit();
  const std::uint64_t cost = Cost(entry);
  if (cost > limit) return;

  const std::lock_guard<std::mutex> guard(lock_);
  entries_.push_back(std::move(entry));
  totalBytes_ += cost;
  while (totalBytes_ > limit && !entries_.empty()) {
    totalBytes_ -= Cost(entries_.front());
    entries_.pop_front();
  }
}

std::list<QueuedQueryResult> QueryResultQueue::TakeUpTo(std::uint64_t budget) {
  const std::lock_guard<std::mutex> guard(lock_);
  std::uint64_t taken = 0;
  auto end = entries_.begin();
  while (end != entries_.end()) {
    taken += Cost(*end);
    ++end;
    if (budget != 0 && taken >= budget) break;
  }
  std::list<QueuedQueryResult> result;
  // Moves the nodes; the results themselves are not copied.
  result.splice(result.end(), entries_, entries_.begin(), end);
  totalBytes_ -= taken;
  return result;
}

void QueryResultQueue::Clear() {
  const std::lock_guard<std::mutex> guard(lock_);
  entries_.clear();
  totalBytes_ = 0;
}

std::uint64_t QueryResultQueue::TotalBytes() const {
  const std::lock_guard<std::mutex> guard(lock_);
  return totalBytes_;
}

QueryResultQueue& GetQueryResultQueue() {
  static QueryResultQueue queue;
  return queue;
}
