// Decides which requested downloads run, when and how; it moves no bytes
// itself. Other threads only hand work over (requests, completions, resets)
// under the incoming lock; everything else, DoWork above all, runs on the one
// thread that calls DoWork, RequeueAll and StopAll. Every target the manager
// sets to QUEUED is in its queue, started, or suspended by StopAll, so
// RequeueAll at the next start picks up whatever a stop interrupted.
#pragma once

#include "Shared/Portable/DownloadManager/DownloadRequestTarget.h"
#include "Shared/Portable/DownloadManager/DownloadServices.h"
#include "Shared/Portable/DownloadManager/DownloadStateStore.h"
#include "Shared/Portable/DownloadManager/DownloadWhitelist.h"
#include "Shared/Portable/Platform/ThreadGroup.h"
#include "Shared/Portable/Platform/ThreadInterruptor.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

class Event;

class ServiceDownloadManager : public DownloadCompletionReceiver {
public:
  // Loads the whitelist and deletes the "ActionURLs" directory when it
  // exists. The collaborators must outlive the manager.
  ServiceDownloadManager(DownloadSettingsProvider& settings, DownloadCache& cache,
                         OutgoingNotificationQueue& notifier, Event& stopEvent, bool directMode,
                         DownloadStateStore& state);
  ~ServiceDownloadManager() override;
  ServiceDownloadManager(const ServiceDownloadManager&) = delete;
  ServiceDownloadManager& operator=(const ServiceDownloadManager&) = delete;

  void SetUpstreamRequester(UpstreamDownloadRequester* requester) noexcept { upstream_ = requester; }
  void SetDownloader(Downloader* downloader) noexcept { downloader_ = downloader; }
  void SetPluginManager(DownloadPluginManager* plugins) noexcept { plugins_ = plugins; }
  void SetCacheMaintenance(DownloadCacheMaintenance* maintenance) noexcept { maintenance_ = maintenance; }

  // Any thread.
  void AddRequests(const std::vector<DownloadRequestTarget>& targets);
  // force 1 queues a FAILED target before its retry delay has passed.
  void AddForcedRequests(const std::vector<DownloadRequestTarget>& targets, std::int32_t force);
  void ReportFailed(const DownloadRequestTarget& target, const DownloadError& error) override;
  void ReportSucceeded(const DownloadRequestTarget& target, const std::vector<FileLocation>& files) override;
  void ReportSuspended(const DownloadRequestTarget& target) override;
  // The event is set once the next pass has stopped, cleared and requeued.
  void RequestReset(Event& done);
  // The event is set at the end of the next pass that leaves no download
  // queued or running and no request or completion waiting, so a manager idle
  // already sets it in its next pass. The event must stay alive until it is
  // set or taken back with CancelIdleSignal.
  void SignalWhenIdle(Event& idle);
  // Once this returns the manager no longer touches the event.
  void CancelIdleSignal(Event& idle);

  // The manager's thread.
  void RequeueAll();
  void StopAll();
  // Records last changed before the time are deleted in the next pass.
  // Any thread.
  void SetObsoleteCutoff(std::int64_t universalTime) noexcept { obsoleteCutoff_ = universalTime; }
  void DoWork();
  std::uint32_t GetInProgressCount() const noexcept { return inProgress_; }

private:
  struct Completion {
    enum Kind { Failed = 0, Succeeded = 1, Suspended = 2 };
    DownloadRequestTarget target;
    Kind kind;
    DownloadError error;
    std::vector<FileLocation> files;
  };

  // Tests the stop event without waiting; when it is set, sets the stopping flag.
  bool StopSeen();
  bool IsStopping();
  void SetStopping(bool stopping);

  void ProcessResetRequests();
  void DeleteObsoleteDownloads();
  void ProcessNewRequests();
  void ProcessForcedRequests();
  void RequeueRetryableDownloads();
  void StartQueuedDownloads();
  void ProcessCompletions();
  void ExpireNotificationTimes();
  void MaintainCache();
  void ReloadWhitelist();
  void SignalIdleWaiters();

  void Queue(const DownloadRequestTarget& target, std::int32_t force);
  bool RetryDelayPassed(const DownloadStateRecord& record) const;
  bool IsInProgress(const DownloadRequestTarget& target) const;
  bool IsAvailable(const DownloadRequestTarget& target);
  void StartDownload(const DownloadRequestTarget& target, bool withoutPlugin);
  void OnFailed(const DownloadRequestTarget& target, const DownloadError& error);
  void OnSucceeded(const DownloadRequestTarget& target, const std::vector<FileLocation>& files,
                   const FileLocation& file);
  void Notify(const DownloadRequestTarget& target);
  void SetFailed(const DownloadRequestTarget& target, const DownloadError& error);

  DownloadSettingsProvider& settings_;
  DownloadCache& cache_;
  OutgoingNotificationQueue& notifier_;
  Event& stopEvent_;
  const bool directMode_;
  DownloadStateStore& state_;
  UpstreamDownloadRequester* upstream_ = nullptr;
  Downloader* downloader_ = nullptr;
  DownloadPluginManager* plugins_ = nullptr;
  DownloadCacheMaintenance* maintenance_ = nullptr;

  std::uint32_t inProgress_ = 0;

  // Guards the stopping flag and the interruptor, which is replaced once
  // stopped (a stopped interruptor stays stopped).
  std::mutex interruptorLock_;
  std::unique_ptr<ThreadInterruptor> interruptor_;
  bool stopping_ = false;

  ThreadGroup threads_;
  DownloadWhitelist whitelist_;
  std::optional<std::int64_t> whitelistTime_;

  std::deque<DownloadRequestTarget> queue_;
  std::multiset<std::string> urlsInProgress_;  // one entry per running transfer
  std::multiset<DownloadHashItem> hashesInProgress_;
  std::set<DownloadRequestTarget> pluginTargets_;
  std::map<DownloadRequestTarget, DownloadError> pluginFailures_;
  std::map<std::uint32_t, std::int64_t> actionPingTimes_;
  std::map<DownloadHashItem, std::int64_t> hashPingTimes_;
  // NoCutoff when none is set.
  static constexpr std::int64_t NoCutoff = INT64_MIN;
  std::atomic<std::int64_t> obsoleteCutoff_{NoCutoff};

  std::mutex incomingLock_;
  std::vector<Event*> resetRequests_;
  std::vector<Event*> idleWaiters_;
  std::set<DownloadRequestTarget> newRequests_;
  std::map<DownloadRequestTarget, std::int32_t> forcedRequests_;
  std::vector<Completion> completions_;
};
