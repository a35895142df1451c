#include "Relay/GatherService/GatherOptionsManager.h"

#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Settings/ConfigurationString.h"
#include "Shared/Portable/Settings/ServerFolders.h"
#include "Shared/Sites/Settings/ClientSettingReaders.h"

#include <string>

namespace {

constexpr std::uint32_t NoMaximum = 4294967295u;
constexpr std::int64_t MicrosecondsPerSecond = 1'000'000;
constexpr std::int64_t MicrosecondsPerMinute = 60 * MicrosecondsPerSecond;

// A value of the server key; empty when absent.
AutoUString<UTF8> ServerValue(UTF8Ref section, UTF8Ref name) {
  const ConfigurationString setting(ConfigurationScope::CompanyKey, UTF8Ref("Hestral Server"), section, name,
                                    UTF8Ref());
  return AutoUString<UTF8>(setting.Value());
}

FileLocation CreatedFolder(FileLocation folder) {
  folder.CreateDirectories();
  return folder;
}

FileLocation MirrorServerFolder() { return FileLocation(GetStoragePath(), "Mirror Server"); }

}  // namespace

FileLocation GatherOptionsManager::GetConfigFolder() {
  return CreatedFolder(FileLocation(MirrorServerFolder(), "config"));
}

FileLocation GatherOptionsManager::GetInboxFolder() {
  return CreatedFolder(FileLocation(MirrorServerFolder(), "inbox"));
}

FileLocation GatherOptionsManager::GetRevocationListFile() {
  const FileLocation folder = CreatedFolder(FileLocation(MirrorServerFolder(), "RevocationList"));
  return FileLocation(folder, "RevocationList.pem");
}

FileLocation GatherOptionsManager::GetWWWRootFolder() {
  const AutoUString<UTF8> configured = ServerValue(UTF8Ref(), UTF8Ref("wwwRootFolder"));
  return CreatedFolder(configured.Empty() ? FileLocation(GetStoragePath(), "wwwrootorv") : FileLocation(configured));
}

FileLocation GatherOptionsManager::GetMirrorRootFolder() {
  return CreatedFolder(FileLocation(GetWWWRootFolder(), "ovmirror/ruzozed"));
}

FileLocation GatherOptionsManager::GetGatherCacheFolder() {
  return CreatedFolder(FileLocation(GetMirrorRootFolder(), "gathercache"));
}

FileLocation GatherOptionsManager::GetDownloadsFolder() {
  const ConfigurationString serverRoot(ConfigurationScope::ClientSetting, UTF8Ref("ORVRelay"), UTF8Ref("HTTPServer"),
                                       UTF8Ref("ServerRootPath"), UTF8Ref("\\wwwroot"));
  return FileLocation(FileLocation(serverRoot.Value()), "ovmirror/downloads");
}

FileLocation GatherOptionsManager::GetDownloadStateDatabaseFile() {
  return FileLocation(GetConfigFolder(), "DownloadState.db");
}

FileLocation GatherOptionsManager::GetDownloadPluginsDatabaseFile() {
  return FileLocation(GetConfigFolder(), "DownloadPlugins.db");
}

FileLocation GatherOptionsManager::GetDownloadCacheDatabaseFile() {
  return FileLocation(GetConfigFolder(), "DownloadCache.db");
}

FileLocation GatherOptionsManager::GetDownloadWhitelistFile() {
  return FileLocation(GetConfigFolder(), "DownloadWhitelist.txt");
}

FileLocation GatherOptionsManager::GetHashFolder() { return CreatedFolder(FileLocation(GetDownloadsFolder(), "sha1")); }

FileLocation GatherOptionsManager::GetActionURLsFolder() { return FileLocation(GetDownloadsFolder(), "ActionURLs"); }

FileLocation GatherOptionsManager::GetActiveDownloadsFolder() {
  return CreatedFolder(FileLocation(GetDownloadsFolder(), "ActiveDownloads"));
}

FileLocation GatherOptionsManager::GetActiveDownloadFile(const DownloadRequestTarget& target) {
  if (!target.IsURLRequest() && !target.IsIndexed() && !target.IsDynamic()) throw NotADownloadRequestTarget();
  const std::string name = DownloadTargetFileName(target);
  return FileLocation(GetActiveDownloadsFolder(), UTF8Ref(name));
}

AutoUString<UTF8> GatherOptionsManager::GetDownloadsURLPath() {
  return AutoUString<UTF8>(UTF8Ref("/ovmirror/downloads"));
}

AutoUString<UTF8> GatherOptionsManager::GetCachedDownloadURLPath(const DownloadHashItem& hash) {
  const std::string path = "/ovmirror/downloads/" + hash.algorithm + "/" + hash.value;
  return AutoUString<UTF8>(UTF8Ref(path));
}

AutoUString<UTF8> GatherOptionsManager::GetActionURLDownloadURLPath(std::uint32_t actionID) {
  AutoUString<UTF8> path(UTF8Ref("/ovmirror/downloads/ActionURLs/dl_"));
  path.Append(FormatDecimalU32(actionID, 1).Ref());
  return path;
}

std::uint32_t GatherOptionsManager::ReadNumber(UTF8Ref name, std::uint32_t maximum, std::uint32_t defaultValue) {
  const std::lock_guard<std::mutex> hold(lock_);
  std::uint32_t number = defaultValue;
  ReadClientSettingNumber(name, 0, maximum, defaultValue, number);
  return number;
}

bool GatherOptionsManager::ReadFlag(UTF8Ref name, bool defaultValue) {
  const std::lock_guard<std::mutex> hold(lock_);
  bool flag = defaultValue;
  ReadClientSettingBool(name, defaultValue, flag);
  return flag;
}

std::uint32_t GatherOptionsManager::GetRetryLimit() {
  return ReadNumber("_ORVGather_Download_RetryLimit", NoMaximum, 5);
}

std::int64_t GatherOptionsManager::GetRetryInterval() {
  return ReadNumber("_ORVGather_Download_RetryMinutes", NoMaximum, 10) * MicrosecondsPerMinute;
}

std::uint32_t GatherOptionsManager::GetMaxDownloadJobs() {
  return ReadNumber("_ORVGather_Download_MaxDownloadJobs", NoMaximum, NoMaximum);
}

std::uint64_t GatherOptionsManager::GetCacheLimitBytes() {
  return std::uint64_t{ReadNumber("_ORVGather_Download_CacheLimitMB", NoMaximum, 1024)} * 1'048'576u;
}

bool GatherOptionsManager::UseDownloadService() { return ReadFlag("_ORVGather_Comm_UseDownloadService", false); }

bool GatherOptionsManager::UseURLMoniker() { return ReadFlag("_ORVGather_Comm_UseUrlMoniker", true); }

bool GatherOptionsManager::CheckParent() { return ReadFlag("_ORVGather_Download_CheckParentFlag", true); }

bool GatherOptionsManager::CheckInternet() { return ReadFlag("_ORVGather_Download_CheckInternetFlag", true); }

std::int64_t GatherOptionsManager::GetInactivityTimeout() {
  return ReadNumber("_ORVGather_Download_InactivityTimeout", NoMaximum, 30) * MicrosecondsPerSecond;
}

std::uint32_t GatherOptionsManager::GetLimitBytesPerSecond() {
  return ReadNumber("_ORVGather_Download_LimitBytesPerSecond", NoMaximum, 0);
}

AutoUString<UTF8> GatherOptionsManager::GetThrottleGroup() {
  const std::lock_guard<std::mutex> hold(lock_);
  AutoUString<UTF8> group(UTF8Ref("ipaddress"));
  ReadClientSettingText("_ORVGather_Download_ThrottleGroup", group);
  return group;
}

bool GatherOptionsManager::IsDynamicThrottleEnabled() {
  return ReadNumber("_ORVGather_Download_DynamicThrottleEnabled", NoMaximum, 0) != 0;
}

std::uint32_t GatherOptionsManager::GetDynamicThrottleMaxBytesPerSecond() {
  return ReadNumber("_ORVGather_Download_DynamicThrottleMaxBytesPerSecond", NoMaximum, NoMaximum);
}

std::uint32_t GatherOptionsManager::GetDynamicThrottleMinBytesPerSecond() {
  return ReadNumber("_ORVGather_Download_DynamicThrottleMinBytesPerSecond", NoMaximum, 0);
}

std::uint32_t GatherOptionsManager::GetDynamicThrottlePercentage() {
  return ReadNumber("_ORVGather_Download_DynamicThrottlePercentage", 100, 0);
}

DownloadThrottleRequest GatherOptionsManager::GetThrottleSettings() {
  DownloadThrottleRequest settings;
  settings.throttleGroup = GetThrottleGroup();
  settings.dynamicPercentage = static_cast<std::uint8_t>(GetDynamicThrottlePercentage());
  settings.dynamicMinBytesPerSecond = GetDynamicThrottleMinBytesPerSecond();
  settings.dynamicMaxBytesPerSecond = GetDynamicThrottleMaxBytesPerSecond();
  settings.bytesPerSecond = GetLimitBytesPerSecond();
  settings.dynamicEnabled = IsDynamicThrottleEnabled();
  return settings;
}

void CreateDownloadFolders(GatherOptionsManager& gatherOptions) {
  // Each getter creates its folder, the download mirror folder with it.
  gatherOptions.GetHashFolder();
  gatherOptions.GetActiveDownloadsFolder();
}
