// Stand-ins for a download manager's collaborators, for tests of code that
// only needs a manager to exist or to become idle: files under a test folder,
// a cache that gives one fixed answer, and a notifier and a state store that
// keep nothing.
#pragma once

#include "Shared/Portable/DownloadManager/DownloadRequestTarget.h"
#include "Shared/Portable/DownloadManager/DownloadServices.h"
#include "Shared/Portable/DownloadManager/DownloadStateStore.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

// Every folder and file under the root; no retries. While maxJobs is 0 a
// requested download stays in the manager's queue.
class FolderDownloadSettings : public DownloadSettingsProvider {
public:
  explicit FolderDownloadSettings(const TemporaryDirectory& root) : root_(root) {}
  FileLocation HashStoreDirectory() override { return root_.Location("sha1"); }
  FileLocation ActionURLsDirectory() override { return root_.Location("ActionURLs"); }
  FileLocation ActiveDownloadsDirectory() override { return root_.Location("ActiveDownloads"); }
  FileLocation WhitelistFile() override { return root_.Location("DownloadWhitelist.txt"); }
  FileLocation TargetFile(const DownloadRequestTarget& target) override {
    return root_.Location(DownloadTargetFileName(target));
  }
  std::uint32_t RetryLimit() override { return 0; }
  std::int64_t RetryDelayMicroseconds() override { return 0; }
  std::int32_t MaxDownloadJobs() override { return maxJobs; }

  std::atomic<std::int32_t> maxJobs{0};

private:
  const TemporaryDirectory& root_;
};

// Answers every availability question with the same yes or no; stores nothing.
class FixedDownloadCache : public DownloadCache {
public:
  explicit FixedDownloadCache(bool available) : available_(available) {}
  bool IsAvailable(const DownloadRequestTarget&) override { return available_; }
  bool AreAllAvailable(std::uint32_t) override { return true; }
  void VerifyAndStore(const DownloadRequestTarget&, const std::vector<FileLocation>&) override {}

private:
  const bool available_;
};

class SilentNotifier : public OutgoingNotificationQueue {
public:
  void NotifyActionAvailable(std::uint32_t) override {}
  void NotifyHashAvailable(const DownloadHashItem&) override {}
};

// Remembers nothing: every target is new to it.
class ForgetfulStateStore : public DownloadStateStore {
public:
  std::optional<DownloadStateRecord> Get(const DownloadRequestTarget&) override { return std::nullopt; }
  void Set(const DownloadRequestTarget&, DownloadStateValue, std::int64_t, const DownloadError&) override {}
  void ResetRetryCount(const DownloadRequestTarget&) override {}
  void IncrementRetryCount(const DownloadRequestTarget&) override {}
  std::vector<DownloadRequestTarget> DueTargets(std::uint32_t, std::int64_t, std::int64_t) override { return {}; }
  std::vector<DownloadRequestTarget> SuspendedTargets() override { return {}; }
  void DeleteOlderThan(std::int64_t) override {}
  void DeleteAll() override {}
  void ReplaceIndexedDownloads(std::uint32_t, const std::vector<DownloadRequestTarget>&) override {}
  std::vector<DownloadRequestTarget> IndexedDownloads(std::uint32_t) override { return {}; }
};
