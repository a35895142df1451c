#include "Relay/GatherService/GatherOptionsManager.h"

#include "Shared/Portable/DownloadManager/DownloadRequestTarget.h"
#include "Shared/Portable/Settings/ConfigurationString.h"
#include "Shared/Portable/Settings/ServerFolders.h"
#include "Shared/Portable/Settings/WindowsSettingStore.h"
#include "tests/Shared/Portable/Settings/SettingsTestHive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace {

const std::string ClientKey = "SOFTWARE\\Wow6432Node\\Orvane\\HestralClient\\Settings\\Client";

class GatherOptionsManagerTest : public SettingsTestHive {
protected:
  void SetUp() override { SetServerValue("GlobalOptions", "StoragePath", Storage()); }

  std::string Storage() const { return directory_.Join("storage"); }
  static void SetServerValue(const char* section, const char* name, const std::string& text) {
    ConfigurationString(ConfigurationScope::CompanyKey, "Hestral Server", UTF8Ref(std::string_view(section)),
                        UTF8Ref(std::string_view(name)), UTF8Ref())
        .Write(UTF8Ref(text));
  }
  static void Store(const std::string& name, const std::string& text) {
    ASSERT_TRUE(ClientSettingStore().SetValueOnly("Client", UTF8Ref(name), UTF8Ref(text)));
  }
  static std::optional<std::string> Stored(const std::string& name) {
    return StoredText(ClientKey + "\\" + name, "value");
  }
  static std::string PathOf(const FileLocation& location) { return location.Path().ToStdString(); }
  static bool IsDirectory(const std::string& path) { return std::filesystem::is_directory(path); }

  GatherOptionsManager options_;
};

}  // namespace

TEST_F(GatherOptionsManagerTest, AbsentSettingsGiveTheirDefaults) {
  EXPECT_EQ(options_.GetRetryLimit(), 5u);
  EXPECT_EQ(options_.GetRetryInterval(), 600'000'000);
  EXPECT_EQ(options_.GetMaxDownloadJobs(), 4294967295u);
  EXPECT_EQ(options_.MaxDownloadJobs(), -1);
  EXPECT_EQ(options_.GetCacheLimitBytes(), 1'073'741'824u);
  EXPECT_EQ(options_.GetInactivityTimeout(), 30'000'000);
  EXPECT_FALSE(options_.UseDownloadService());
  EXPECT_TRUE(options_.UseURLMoniker());
  EXPECT_TRUE(options_.CheckParent());
  EXPECT_TRUE(options_.CheckInternet());

  const DownloadThrottleRequest throttle = options_.GetThrottleSettings();
  EXPECT_EQ(throttle.bytesPerSecond, 0);
  EXPECT_EQ(throttle.throttleGroup.ToStdString(), "ipaddress");
  EXPECT_FALSE(throttle.dynamicEnabled);
  EXPECT_EQ(throttle.dynamicMaxBytesPerSecond, 4294967295);
  EXPECT_EQ(throttle.dynamicMinBytesPerSecond, 0);
  EXPECT_EQ(throttle.dynamicPercentage, 0);
  // Reading a default creates no setting.
  EXPECT_EQ(Stored("_ORVGather_Download_ThrottleGroup"), std::nullopt);
  EXPECT_EQ(Stored("_ORVGather_Download_CacheLimitMB"), std::nullopt);
}

TEST_F(GatherOptionsManagerTest, StoredSettingsAreConvertedAndBadOnesRepaired) {
  const struct {
    std::string name, stored;
    std::function<std::int64_t(GatherOptionsManager&)> get;
    std::int64_t expected;
    std::string storedAfter;
  } cases[] = {
      {"_ORVGather_Download_CacheLimitMB", "2", [](auto& o) { return o.GetCacheLimitBytes(); }, 2'097'152, "2"},
      {"_ORVGather_Download_CacheLimitMB", "abc", [](auto& o) { return o.GetCacheLimitBytes(); }, 1'073'741'824,
       "1024"},
      {"_ORVGather_Download_RetryLimit", "  42", [](auto& o) { return o.GetRetryLimit(); }, 42, "  42"},
      {"_ORVGather_Download_RetryLimit", "42 ", [](auto& o) { return o.GetRetryLimit(); }, 5, "5"},
      {"_ORVGather_Download_RetryMinutes", "3", [](auto& o) { return o.GetRetryInterval(); }, 180'000'000, "3"},
      {"_ORVGather_Download_RetryMinutes", "3", [](auto& o) { return o.RetryDelayMicroseconds(); }, 180'000'000,
       "3"},
      {"_ORVGather_Download_InactivityTimeout", "7", [](auto& o) { return o.GetInactivityTimeout(); }, 7'000'000,
       "7"},
      {"_ORVGather_Download_MaxDownloadJobs", "3", [](auto& o) { return o.MaxDownloadJobs(); }, 3, "3"},
      {"_ORVGather_Download_DynamicThrottlePercentage", "150",
       [](auto& o) { return o.GetDynamicThrottlePercentage(); }, 100, "100"},
      {"_ORVGather_Download_DynamicThrottleEnabled", "7", [](auto& o) { return o.IsDynamicThrottleEnabled(); }, 1,
       "7"},
      {"_ORVGather_Comm_UseDownloadService", "2", [](auto& o) { return o.UseDownloadService(); }, 1, "1"},
      {"_ORVGather_Download_CheckParentFlag", "0", [](auto& o) { return o.CheckParent(); }, 0, "0"},
      {"_ORVGather_Download_CheckInternetFlag", "", [](auto& o) { return o.CheckInternet(); }, 1, ""},
      {"_ORVGather_Comm_UseUrlMoniker", "x", [](auto& o) { return o.UseURLMoniker(); }, 1, "1"},
  };
  for (const auto& c : cases) {
    Store(c.name, c.stored);
    EXPECT_EQ(c.get(options_), c.expected) << c.name << " = '" << c.stored << "'";
    EXPECT_EQ(Stored(c.name), c.storedAfter) << c.name << " = '" << c.stored << "'";
  }
}

TEST_F(GatherOptionsManagerTest, ThrottleSettingsComeFromTheirSettings) {
  Store("_ORVGather_Download_LimitBytesPerSecond", "5000");
  Store("_ORVGather_Download_ThrottleGroup", "site-a");
  Store("_ORVGather_Download_DynamicThrottleEnabled", "1");
  Store("_ORVGather_Download_DynamicThrottleMaxBytesPerSecond", "9000");
  Store("_ORVGather_Download_DynamicThrottleMinBytesPerSecond", "1000");
  Store("_ORVGather_Download_DynamicThrottlePercentage", "40");

  DownloadThrottleSettingsProvider& provider = options_;
  const DownloadThrottleRequest throttle = provider.GetThrottleSettings();
  EXPECT_EQ(throttle.bytesPerSecond, 5000);
  EXPECT_EQ(throttle.throttleGroup.ToStdString(), "site-a");
  EXPECT_TRUE(throttle.dynamicEnabled);
  EXPECT_EQ(throttle.dynamicMaxBytesPerSecond, 9000);
  EXPECT_EQ(throttle.dynamicMinBytesPerSecond, 1000);
  EXPECT_EQ(throttle.dynamicPercentage, 40);

  // A group that is present but empty stays empty.
  Store("_ORVGather_Download_ThrottleGroup", "");
  EXPECT_EQ(options_.GetThrottleGroup().ToStdString(), "");
}

TEST_F(GatherOptionsManagerTest, FoldersLieUnderTheStorageFolderAndAreCreated) {
  const std::string mirrorServer = Storage() + "/Mirror Server";
  EXPECT_EQ(PathOf(options_.GetConfigFolder()), mirrorServer + "/config");
  EXPECT_EQ(PathOf(options_.GetInboxFolder()), mirrorServer + "/inbox");
  EXPECT_EQ(PathOf(options_.GetRevocationListFile()), mirrorServer + "/RevocationList/RevocationList.pem");
  EXPECT_EQ(PathOf(options_.GetWWWRootFolder()), Storage() + "/wwwrootorv");
  EXPECT_EQ(PathOf(options_.GetMirrorRootFolder()), Storage() + "/wwwrootorv/ovmirror/ruzozed");
  EXPECT_EQ(PathOf(options_.GetGatherCacheFolder()), Storage() + "/wwwrootorv/ovmirror/ruzozed/gathercache");
  for (const char* folder : {"/Mirror Server/config", "/Mirror Server/inbox", "/Mirror Server/RevocationList",
                             "/wwwrootorv/ovmirror/ruzozed/gathercache"})
    EXPECT_TRUE(IsDirectory(Storage() + folder)) << folder;
  EXPECT_FALSE(std::filesystem::exists(mirrorServer + "/RevocationList/RevocationList.pem"));

  EXPECT_EQ(PathOf(options_.GetDownloadStateDatabaseFile()), mirrorServer + "/config/DownloadState.db");
  EXPECT_EQ(PathOf(options_.GetDownloadPluginsDatabaseFile()), mirrorServer + "/config/DownloadPlugins.db");
  EXPECT_EQ(PathOf(options_.GetDownloadCacheDatabaseFile()), mirrorServer + "/config/DownloadCache.db");
  EXPECT_EQ(PathOf(options_.WhitelistFile()), mirrorServer + "/config/DownloadWhitelist.txt");

  const std::string webRoot = directory_.Join("web");
  SetServerValue("", "wwwRootFolder", webRoot);
  EXPECT_EQ(PathOf(options_.GetWWWRootFolder()), webRoot);
  EXPECT_EQ(PathOf(options_.GetMirrorRootFolder()), webRoot + "/ovmirror/ruzozed");
  EXPECT_TRUE(IsDirectory(webRoot + "/ovmirror/ruzozed"));
}

TEST_F(GatherOptionsManagerTest, WithoutAStorageFolderItsFoldersRaise) {
  SetServerValue("GlobalOptions", "StoragePath", "");
  EXPECT_THROW(options_.GetInboxFolder(), MissingRegistrySetting);
  EXPECT_THROW(options_.GetRevocationListFile(), MissingRegistrySetting);
  EXPECT_THROW(options_.GetWWWRootFolder(), MissingRegistrySetting);
  // A configured web root needs no storage folder.
  SetServerValue("", "wwwRootFolder", directory_.Join("web"));
  EXPECT_EQ(PathOf(options_.GetWWWRootFolder()), directory_.Join("web"));
}

TEST_F(GatherOptionsManagerTest, DownloadFoldersLieUnderTheHTTPServerRoot) {
  // Without the setting the HTTP server's default root is taken.
  EXPECT_EQ(PathOf(options_.GetDownloadsFolder()), "\\wwwroot/ovmirror/downloads");

  const std::string root = directory_.Join("httproot");
  Store("_ORVRelay_HTTPServer_ServerRootPath", root);
  const std::string downloads = root + "/ovmirror/downloads";
  EXPECT_EQ(PathOf(options_.GetDownloadsFolder()), downloads);
  EXPECT_FALSE(std::filesystem::exists(downloads));

  CreateDownloadFolders(options_);
  EXPECT_TRUE(IsDirectory(downloads + "/sha1"));
  EXPECT_TRUE(IsDirectory(downloads + "/ActiveDownloads"));
  EXPECT_FALSE(std::filesystem::exists(downloads + "/ActionURLs"));
  EXPECT_EQ(PathOf(options_.HashStoreDirectory()), downloads + "/sha1");
  EXPECT_EQ(PathOf(options_.ActionURLsDirectory()), downloads + "/ActionURLs");

  const struct {
    DownloadRequestTarget target;
    std::string name;
  } targets[] = {
      {MakeURLRequestTarget(12), "urlrequest_12"},
      {MakeIndexedDownloadTarget(12, 3, "http://example.test/a"), "indexed_12_3"},
      {MakeDynamicDownloadTarget(4, {"sha1", "0a1b"}, 10, "http://example.test/b"), "dynamic_0a1b"},
  };
  for (const auto& t : targets)
    EXPECT_EQ(PathOf(options_.TargetFile(t.target)), downloads + "/ActiveDownloads/" + t.name);
  EXPECT_THROW(options_.GetActiveDownloadFile(DownloadRequestTarget()), NotADownloadRequestTarget);
}

TEST(GatherOptionsManagerPaths, DownloadURLPaths) {
  EXPECT_EQ(GatherOptionsManager::GetDownloadsURLPath().ToStdString(), "/ovmirror/downloads");
  EXPECT_EQ(GatherOptionsManager::GetActionURLDownloadURLPath(7).ToStdString(), "/ovmirror/downloads/ActionURLs/dl_7");
  EXPECT_EQ(GatherOptionsManager::GetCachedDownloadURLPath({"sha256", "00ff"}).ToStdString(),
            "/ovmirror/downloads/sha256/00ff");
  EXPECT_EQ(GatherOptionsManager::GetCacheMinimumAge(), 86'400'000'000);
  EXPECT_EQ(GatherOptionsManager::GetHourInterval(), 3'600'000'000);
}
