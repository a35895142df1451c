// The persistent state of every requested download: its state, when that last
// changed, the error of a failure and how often it was retried. Times are
// microseconds of the universal clock.
#pragma once

#include "Shared/Portable/DownloadManager/DownloadRequestTarget.h"

#include <cstdint>
#include <optional>
#include <vector>

enum class DownloadStateValue : std::int32_t {
  New = 0,
  RequestSubmitted = 1,
  Downloading = 2,
  Completed = 3,
  Failed = 4,
  Queued = 5,
  Suspended = 6,
};

// "NEW", "REQUEST_SUBMITTED", "DOWNLOADING", "COMPLETED", "FAILED", "QUEUED", "SUSPENDED".
const char* DownloadStateText(DownloadStateValue state) noexcept;

struct DownloadStateRecord {
  DownloadStateValue state = DownloadStateValue::New;
  std::int64_t lastChange = 0;
  DownloadError error;
  std::uint32_t retryCount = 0;
};

class DownloadStateStore {
public:
  virtual ~DownloadStateStore() = default;

  virtual std::optional<DownloadStateRecord> Get(const DownloadRequestTarget& target) = 0;
  // Creates the record when missing; stamps the change with the time.
  virtual void Set(const DownloadRequestTarget& target, DownloadStateValue state, std::int64_t now,
                   const DownloadError& error = {}) = 0;
  virtual void ResetRetryCount(const DownloadRequestTarget& target) = 0;
  virtual void IncrementRetryCount(const DownloadRequestTarget& target) = 0;
  // Every NEW target, and every FAILED one retried fewer than `retryLimit`
  // times whose last change lies in the future or at least `retryDelay` ago.
  virtual std::vector<DownloadRequestTarget> DueTargets(std::uint32_t retryLimit, std::int64_t retryDelay,
                                                        std::int64_t now) = 0;
  virtual std::vector<DownloadRequestTarget> SuspendedTargets() = 0;
  virtual void DeleteOlderThan(std::int64_t time) = 0;
  virtual void DeleteAll() = 0;
  // The action's indexed downloads become the given ones (each NEW unless
  // it already has a record).
  virtual void ReplaceIndexedDownloads(std::uint32_t actionID, const std::vector<DownloadRequestTarget>& targets) = 0;
  virtual std::vector<DownloadRequestTarget> IndexedDownloads(std::uint32_t actionID) = 0;
};
