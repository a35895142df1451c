// What the download manager works with and does not own: its settings and
// directories, the cache of downloaded files, the notifier of clients, the
// transfer makers (a downloader, a plug-in manager, an upstream requester)
// and the cache maintenance step. Transfers run elsewhere and report back
// through a DownloadCompletionReceiver.
#pragma once

#include "Shared/Portable/DownloadManager/DownloadRequestTarget.h"
#include "Shared/Portable/Files/FileLocation.h"

#include <cstdint>
#include <set>
#include <vector>

class Interruptor;
class ThreadGroup;

class DownloadSettingsProvider {
public:
  virtual ~DownloadSettingsProvider() = default;

  virtual FileLocation HashStoreDirectory() = 0;
  virtual FileLocation ActionURLsDirectory() = 0;
  virtual FileLocation ActiveDownloadsDirectory() = 0;
  // "DownloadWhitelist.txt".
  virtual FileLocation WhitelistFile() = 0;
  // The file a target is downloaded into (DownloadTargetFileName in the
  // download directory).
  virtual FileLocation TargetFile(const DownloadRequestTarget& target) = 0;
  virtual std::uint32_t RetryLimit() = 0;
  virtual std::int64_t RetryDelayMicroseconds() = 0;
  // -1: no limit; compared as unsigned 32-bit.
  virtual std::int32_t MaxDownloadJobs() = 0;
};

// The downloaded files the server holds, by hash.
class DownloadCache {
public:
  virtual ~DownloadCache() = default;

  // A dynamic target any of whose hashes is cached; an indexed target the
  // cache or state store knows as available.
  virtual bool IsAvailable(const DownloadRequestTarget& target) = 0;
  // Every download of the action is available.
  virtual bool AreAllAvailable(std::uint32_t actionID) = 0;
  // Checks the received files against the target (hashes, size) and moves
  // them into the cache; raises when they do not match.
  virtual void VerifyAndStore(const DownloadRequestTarget& target, const std::vector<FileLocation>& files) = 0;
};

// Tells the registered clients that downloads became available.
class OutgoingNotificationQueue {
public:
  virtual ~OutgoingNotificationQueue() = default;
  virtual void NotifyActionAvailable(std::uint32_t actionID) = 0;
  virtual void NotifyHashAvailable(const DownloadHashItem& hash) = 0;
};

// Where finished transfers are reported; any thread may call.
class DownloadCompletionReceiver {
public:
  virtual ~DownloadCompletionReceiver() = default;
  virtual void ReportFailed(const DownloadRequestTarget& target, const DownloadError& error) = 0;
  virtual void ReportSucceeded(const DownloadRequestTarget& target, const std::vector<FileLocation>& files) = 0;
  virtual void ReportSuspended(const DownloadRequestTarget& target) = 0;
};

class Downloader {
public:
  virtual ~Downloader() = default;
  // Starts the transfer on a thread of the group; it must report exactly
  // once, and end soon once the interruptor is stopped.
  virtual void Download(const DownloadRequestTarget& target, const FileLocation& file, ThreadGroup& threads,
                        Interruptor& interruptor) = 0;
};

class DownloadPluginManager {
public:
  virtual ~DownloadPluginManager() = default;
  virtual bool HasPluginFor(const std::string& url) = 0;
  // Collects a plug-in download for the batch of this pass.
  virtual void AddDownload(const DownloadRequestTarget& target, const FileLocation& file) = 0;
  virtual void StartBatch() = 0;
  // Ends every running plug-in; each reports its target before this returns.
  virtual void StopAll() = 0;
};

// Passes requests to the parent server (forwarding mode).
class UpstreamDownloadRequester {
public:
  virtual ~UpstreamDownloadRequester() = default;
  virtual void Submit(const std::set<DownloadRequestTarget>& targets, ThreadGroup& threads,
                      Interruptor& interruptor) = 0;
};

class DownloadCacheMaintenance {
public:
  virtual ~DownloadCacheMaintenance() = default;
  virtual void PeriodicStep() = 0;
};
