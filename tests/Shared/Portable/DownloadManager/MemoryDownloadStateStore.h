// A download state store that keeps its records in memory, under its own
// lock: the download manager's tests run against it.
#pragma once

#include "Shared/Portable/DownloadManager/DownloadStateStore.h"

#include <map>
#include <mutex>

class MemoryDownloadStateStore : public DownloadStateStore {
public:
  std::optional<DownloadStateRecord> Get(const DownloadRequestTarget& target) override;
  void Set(const DownloadRequestTarget& target, DownloadStateValue state, std::int64_t now,
           const DownloadError& error = {}) override;
  void ResetRetryCount(const DownloadRequestTarget& target) override;
  void IncrementRetryCount(const DownloadRequestTarget& target) override;
  std::vector<DownloadRequestTarget> DueTargets(std::uint32_t retryLimit, std::int64_t retryDelay,
                                                std::int64_t now) override;
  std::vector<DownloadRequestTarget> SuspendedTargets() override;
  void DeleteOlderThan(std::int64_t time) override;
  void DeleteAll() override;
  void ReplaceIndexedDownloads(std::uint32_t actionID, const std::vector<DownloadRequestTarget>& targets) override;
  std::vector<DownloadRequestTarget> IndexedDownloads(std::uint32_t actionID) override;

  // A record as the store would hold it (tests set up old failures with it).
  void Put(const DownloadRequestTarget& target, const DownloadStateRecord& record);

private:
  std::mutex lock_;
  std::map<DownloadRequestTarget, DownloadStateRecord> records_;
  std::map<std::uint32_t, std::vector<DownloadRequestTarget>> indexed_;
};
