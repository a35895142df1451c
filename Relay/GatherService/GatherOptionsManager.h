// The settings of the gather service and of the server's downloads, and the
// folders and files they name. Nothing is cached: every call reads the
// registry again, so a changed setting applies to the next call. Folders said
// to be created are made on every call when missing; a stored number that is
// out of range or malformed is corrected and written back.
#pragma once

#include "Shared/Portable/DownloadManager/DownloadServices.h"
#include "Shared/Portable/DownloadManager/DownloadThrottleSettingsProvider.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <mutex>

struct DownloadHashItem;

class GatherOptionsManager : public DownloadSettingsProvider, public DownloadThrottleSettingsProvider {
public:
  GatherOptionsManager() = default;
  GatherOptionsManager(const GatherOptionsManager&) = delete;
  GatherOptionsManager& operator=(const GatherOptionsManager&) = delete;

  // Folders under the server's storage folder (MissingRegistrySetting when
  // it is not configured), each created when missing.
  // "Mirror Server/config": the download databases and the whitelist.
  FileLocation GetConfigFolder();
  // "Mirror Server/inbox": the gather map file and the gather state file.
  FileLocation GetInboxFolder();
  // "Mirror Server/RevocationList/RevocationList.pem"; only its folder is created.
  FileLocation GetRevocationListFile();
  // The server's "wwwRootFolder" value, else "wwwrootorv" in the storage folder.
  FileLocation GetWWWRootFolder();
  // "ovmirror/ruzozed" in the web root: the gathered sites' mirror copies.
  FileLocation GetMirrorRootFolder();
  // "gathercache" in the mirror root.
  FileLocation GetGatherCacheFolder();

  // The download mirror folder: "ovmirror/downloads" under the HTTP server's
  // root path (default "\wwwroot"); not created here.
  FileLocation GetDownloadsFolder();
  // Files and folders of the downloads.
  FileLocation GetDownloadStateDatabaseFile();    // "DownloadState.db" in the config folder
  FileLocation GetDownloadPluginsDatabaseFile();  // "DownloadPlugins.db" in the config folder
  FileLocation GetDownloadCacheDatabaseFile();    // "DownloadCache.db" in the config folder
  FileLocation GetDownloadWhitelistFile();        // "DownloadWhitelist.txt" in the config folder
  FileLocation GetHashFolder();                   // "sha1" in the downloads folder, created
  FileLocation GetActionURLsFolder();             // "ActionURLs" in the downloads folder, not created
  FileLocation GetActiveDownloadsFolder();        // "ActiveDownloads" in the downloads folder, created
  // The file of a pending download in the active-downloads folder;
  // NotADownloadRequestTarget for a target of no known kind.
  FileLocation GetActiveDownloadFile(const DownloadRequestTarget& target);

  // URL paths under which the download mirror folder is served.
  static AutoUString<UTF8> GetDownloadsURLPath();  // "/ovmirror/downloads"
  // "/ovmirror/downloads/{algorithm}/{hex}".
  static AutoUString<UTF8> GetCachedDownloadURLPath(const DownloadHashItem& hash);
  // "/ovmirror/downloads/ActionURLs/dl_{actionID}".
  static AutoUString<UTF8> GetActionURLDownloadURLPath(std::uint32_t actionID);

  // Download settings; durations in microseconds.
  std::uint32_t GetRetryLimit();
  std::int64_t GetRetryInterval();
  std::uint32_t GetMaxDownloadJobs();
  std::uint64_t GetCacheLimitBytes();
  // The age a cached download must reach before the cache may evict it: 24 hours.
  static std::int64_t GetCacheMinimumAge() noexcept { return 86'400'000'000; }
  static std::int64_t GetHourInterval() noexcept { return 3'600'000'000; }
  bool UseDownloadService();
  bool UseURLMoniker();
  bool CheckParent();
  bool CheckInternet();
  std::int64_t GetInactivityTimeout();

  // The throttle asked of the server downloads come from.
  std::uint32_t GetLimitBytesPerSecond();
  // "ipaddress" when the setting is absent.
  AutoUString<UTF8> GetThrottleGroup();
  bool IsDynamicThrottleEnabled();
  std::uint32_t GetDynamicThrottleMaxBytesPerSecond();
  std::uint32_t GetDynamicThrottleMinBytesPerSecond();
  // 0 to 100.
  std::uint32_t GetDynamicThrottlePercentage();
  // Each value is read on its own, so two of them may come from different
  // moments.
  DownloadThrottleRequest GetThrottleSettings() override;

  // DownloadSettingsProvider: the same settings under the download manager's names.
  FileLocation HashStoreDirectory() override { return GetHashFolder(); }
  FileLocation ActionURLsDirectory() override { return GetActionURLsFolder(); }
  FileLocation ActiveDownloadsDirectory() override { return GetActiveDownloadsFolder(); }
  FileLocation WhitelistFile() override { return GetDownloadWhitelistFile(); }
  FileLocation TargetFile(const DownloadRequestTarget& target) override { return GetActiveDownloadFile(target); }
  std::uint32_t RetryLimit() override { return GetRetryLimit(); }
  std::int64_t RetryDelayMicroseconds() override { return GetRetryInterval(); }
  std::int32_t MaxDownloadJobs() override { return static_cast<std::int32_t>(GetMaxDownloadJobs()); }

private:
  // One client setting, read (and repaired) under the lock; the lower bound is 0.
  std::uint32_t ReadNumber(UTF8Ref name, std::uint32_t maximum, std::uint32_t defaultValue);
  bool ReadFlag(UTF8Ref name, bool defaultValue);

  // Serialises each single read of a client setting with its repair.
  std::mutex lock_;
};

// Creates the download mirror folder and the download folders beneath it
// that the download code writes into.
void CreateDownloadFolders(GatherOptionsManager& gatherOptions);
