#include "tests/Shared/Portable/DownloadManager/MemoryDownloadStateStore.h"

std::optional<DownloadStateRecord> MemoryDownloadStateStore::Get(const DownloadRequestTarget& target) {
  const std::lock_guard hold(lock_);
  const auto found = records_.find(target);
  if (found == records_.end()) return std::nullopt;
  return found->second;
}

void MemoryDownloadStateStore::Set(const DownloadRequestTarget& target, DownloadStateValue state, std::int64_t now,
                                   const DownloadError& error) {
  const std::lock_guard hold(lock_);
  DownloadStateRecord& record = records_[target];
  record.state = state;
  record.lastChange = now;
  record.error = state == DownloadStateValue::Failed ? error : DownloadError{};
}

void MemoryDownloadStateStore::ResetRetryCount(const DownloadRequestTarget& target) {
  const std::lock_guard hold(lock_);
  const auto found = records_.find(target);
  if (found != records_.end()) found->second.retryCount = 0;
}

void MemoryDownloadStateStore::IncrementRetryCount(const DownloadRequestTarget& target) {
  const std::lock_guard hold(lock_);
  const auto found = records_.find(target);
  if (found != records_.end()) ++found->second.retryCount;
}

std::vector<DownloadRequestTarget> MemoryDownloadStateStore::DueTargets(std::uint32_t retryLimit,
                                                                        std::int64_t retryDelay, std::int64_t now) {
  const std::lock_guard hold(lock_);
  std::vector<DownloadRequestTarget> due;
  for (const auto& [target, record] : records_) {
    if (record.state == DownloadStateValue::New ||
        (record.state == DownloadStateValue::Failed && record.retryCount < retryLimit &&
         (record.lastChange > now || now - record.lastChange >= retryDelay)))
      due.push_back(target);
  }
  return due;
}

std::vector<DownloadRequestTarget> MemoryDownloadStateStore::SuspendedTargets() {
  const std::lock_guard hold(lock_);
  std::vector<DownloadRequestTarget> suspended;
  for (const auto& [target, record] : records_)
    if (record.state == DownloadStateValue::Suspended) suspended.push_back(target);
  return suspended;
}

void MemoryDownloadStateStore::DeleteOlderThan(std::int64_t time) {
  const std::lock_guard hold(lock_);
  std::erase_if(records_, [time](const auto& entry) { return entry.second.lastChange < time; });
}

void MemoryDownloadStateStore::DeleteAll() {
  const std::lock_guard hold(lock_);
  records_.clear();
  indexed_.clear();
}

void MemoryDownloadStateStore::ReplaceIndexedDownloads(std::uint32_t actionID,
                                                       const std::vector<DownloadRequestTarget>& targets) {
  const std::lock_guard hold(lock_);
  indexed_[actionID] = targets;
  for (const auto& target : targets) records_.try_emplace(target);
}

std::vector<DownloadRequestTarget> MemoryDownloadStateStore::IndexedDownloads(std::uint32_t actionID) {
  const std::lock_guard hold(lock_);
  const auto found = indexed_.find(actionID);
  return found == indexed_.end() ? std::vector<DownloadRequestTarget>() : found->second;
}

void MemoryDownloadStateStore::Put(const DownloadRequestTarget& target, const DownloadStateRecord& record) {
  const std::lock_guard hold(lock_);
  records_[target] = record;
}
