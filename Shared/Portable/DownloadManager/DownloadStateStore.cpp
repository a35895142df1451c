#include "Shared/Portable/DownloadManager/DownloadStateStore.h"

const char* DownloadStateText(DownloadStateValue state) noexcept {
  switch (state) {
    case DownloadStateValue::New:
      return "NEW";
    case DownloadStateValue::RequestSubmitted:
      return "REQUEST_SUBMITTED";
    case DownloadStateValue::Downloading:
      return "DOWNLOADING";
    case DownloadStateValue::Completed:
      return "COMPLETED";
    case DownloadStateValue::Failed:
      return "FAILED";
    case DownloadStateValue::Queued:
      return "QUEUED";
    case DownloadStateValue::Suspended:
      return "SUSPENDED";
  }
  return "UNKNOWN";
}
