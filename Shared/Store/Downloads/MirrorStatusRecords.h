// The records of the download mirror's status page: one action with the state
// of its downloads, and one download of it. Absent optional values stay
// absent; the page writes the fields in the order they are declared here.
#pragma once

#include "Shared/Portable/DownloadManager/DownloadRequestTarget.h"
#include "Shared/Portable/DownloadManager/DownloadStateStore.h"
#include "Shared/Store/Downloads/DownloadStatusWords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct MirrorDownloadStatusRecord {
  struct DownloadStatus {
    DownloadStateValue State = DownloadStateValue::New;
    std::int64_t Timestamp = 0;
    std::int32_t RetryCount = 0;
    std::optional<std::int32_t> Error;
  };

  MirrorDownloadStatusRecord(DownloadRequestTarget target, DownloadStatus status, std::int32_t available,
                             std::optional<std::uint64_t> bytesDownloaded, std::optional<std::uint64_t> totalBytes,
                             std::optional<std::int32_t> minutesToNextRetry, std::int32_t retryLimit)
      : Target(std::move(target)),
        Status(status),
        Available(available),
        BytesDownloaded(bytesDownloaded),
        TotalBytes(totalBytes),
        MinutesToNextRetry(minutesToNextRetry),
        RetryLimit(retryLimit) {}

  DownloadRequestTarget Target;
  DownloadStatus Status;
  std::int32_t Available = 0;
  std::optional<std::uint64_t> BytesDownloaded;
  std::optional<std::uint64_t> TotalBytes;
  std::optional<std::int32_t> MinutesToNextRetry;
  std::int32_t RetryLimit = 0;
};

struct MirrorActionStatusRecord {
  MirrorActionStatusRecord(std::int32_t actionID, DownloadMirrorActionStatus state, std::string error,
                           std::int32_t isActive, std::int64_t date, std::vector<MirrorDownloadStatusRecord> downloads)
      : ActionID(actionID),
        State(state),
        Error(std::move(error)),
        IsActive(isActive),
        Date(date),
        Downloads(std::move(downloads)) {}

  std::int32_t ActionID = 0;
  DownloadMirrorActionStatus State = DownloadMirrorActionStatus::Failed;
  std::string Error;
  std::int32_t IsActive = 0;
  std::int64_t Date = 0;
  std::vector<MirrorDownloadStatusRecord> Downloads;
};
