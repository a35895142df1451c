#include "RootServer/StartupChecks.h"

#include "Relay/Mailbox/MailboxDatabase.h"
#include "Relay/Mailbox/MailboxState.h"
#include "RootServer/StartupHTTPServer.h"
#include "Shared/Database/DatabaseConnectionParameters.h"
#include "Shared/Portable/DownloadManager/ServiceDownloadManager.h"
#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "Shared/Portable/Net/HTTPServerConfiguration.h"
#include "Shared/Portable/Platform/Event.h"
#include "Shared/Portable/Settings/ConfigurationString.h"
#include "tests/Shared/Portable/DownloadManager/DownloadManagerStandIns.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Shared/Portable/Logging/RecordingLogWriter.h"
#include "tests/Shared/Portable/Net/TestHTTPClient.h"
#include "tests/Shared/Portable/Settings/TemporaryHive.h"
#include "tests/Support/PostgresTestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

void Write(ConfigurationScope scope, const char* app, const char* mod, const char* var, const std::string& value) {
  ConfigurationString(scope, UTF8Ref(std::string_view(app)), UTF8Ref(std::string_view(mod)),
                      UTF8Ref(std::string_view(var)), UTF8Ref(""))
      .Write(UTF8Ref(value));
}

class StartupChecksTest : public TemporaryHive {
protected:
  void SetUp() override {
    writer_ = new RecordingLogWriter({"critical"});
    registration_ = std::make_unique<LogWriterRegistration>(std::unique_ptr<LogWriter>(writer_));
  }
  void TearDown() override { registration_.reset(); }

  std::size_t Count(const std::string& line) {
    const std::vector<std::string> lines = writer_->Formatted();
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
  }

  LoggingThreadScope loggingThread_;
  RecordingLogWriter* writer_ = nullptr;
  std::unique_ptr<LogWriterRegistration> registration_;
};

TEST_F(StartupChecksTest, EveryMissingRequiredValueIsLoggedWithItsPath) {
  Write(ConfigurationScope::CompanyKey, "Hestral Server", "", "Port", "52311");
  Write(ConfigurationScope::ClientSetting, "ORVRelay", "HTTPServer", "PortNumber", "52311");
  Write(ConfigurationScope::CompanyKey, "Hestral Server", "Brathe", "BufferDir", "");  // empty counts as missing
  CheckRequiredRegistryKeys();
  EXPECT_EQ(writer_->Formatted(),
            (std::vector<std::string>{
                "Configuration Key Hestral Server\\HestralServerFolder is missing unexpectedly ",
                "Configuration Key Hestral Server\\wwwRootFolder is missing unexpectedly ",
                "Configuration Key Hestral Server\\GlobalOptions\\StoragePath is missing unexpectedly ",
                "Configuration Key Hestral Server\\Installer\\Hostname is missing unexpectedly ",
                "Configuration Key Hestral Server\\GatherService\\DownloadMirror URL is missing unexpectedly ",
                "Configuration Key Hestral Server\\Brathe\\BufferDir is missing unexpectedly ",
                "Configuration Key Hestral Server\\Brathe\\DataDirectoryPath is missing unexpectedly ",
                "Configuration Key Hestral Server\\Tamsel\\DataDirectoryPath is missing unexpectedly ",
                "Configuration Key HestralClient\\Settings\\Client\\_ORVRelay_HTTPServer_ServerRootPath is missing "
                "unexpectedly ",
            }));
}

TEST_F(StartupChecksTest, AnAPIServerHasItsOwnPortOnlyWhenItsSettingDiffers) {
  EXPECT_FALSE(HasOwnHTTPServerPort(UTF8Ref("RESTAPI")));
  Write(ConfigurationScope::ClientSetting, "ORVRelay", "HTTPServer", "PortNumber", "52311");
  EXPECT_FALSE(HasOwnHTTPServerPort(UTF8Ref("RESTAPI")));
  Write(ConfigurationScope::ClientSetting, "RESTAPI", "HTTPServer", "PortNumber", "52311");
  EXPECT_FALSE(HasOwnHTTPServerPort(UTF8Ref("RESTAPI")));
  Write(ConfigurationScope::ClientSetting, "RESTAPI", "HTTPServer", "PortNumber", "52315");
  EXPECT_TRUE(HasOwnHTTPServerPort(UTF8Ref("RESTAPI")));
  EXPECT_FALSE(HasOwnHTTPServerPort(UTF8Ref("ServerData")));
}

TEST_F(StartupChecksTest, ActionSiteEpochComparesTheCurrentWithTheStoredOne) {
  const auto setEpochs = [](const std::string& current, const std::string& stored) {
    Write(ConfigurationScope::CompanyKey, "HestralClient", "GlobalOptions", "ActionSiteEpoch", current);
    Write(ConfigurationScope::CompanyKey, "ORVRelay", "GlobalOptions", "ActionSiteEpoch", stored);
  };
  const auto stored = [] {
    return ConfigurationString(ConfigurationScope::CompanyKey, UTF8Ref("ORVRelay"), UTF8Ref("GlobalOptions"),
                               UTF8Ref("ActionSiteEpoch"), UTF8Ref(""))
        .Value()
        .ToStdString();
  };
  setEpochs("epoch-1", "");
  EXPECT_FALSE(ActionSiteEpochChanged());
  EXPECT_EQ(stored(), "epoch-1");
  EXPECT_FALSE(ActionSiteEpochChanged());

  setEpochs("epoch-2", "epoch-1");
  EXPECT_TRUE(ActionSiteEpochChanged());
  SetActionSiteEpoch();
  EXPECT_EQ(stored(), "epoch-2");
  EXPECT_FALSE(ActionSiteEpochChanged());

  setEpochs("", "epoch-2");
  EXPECT_TRUE(ActionSiteEpochChanged());
}

class CountingMailboxDatabase : public MailboxDatabase {
public:
  void ResetMailboxState() override { ++resets; }
  std::atomic<int> resets{0};
};

class EpochChangeCleanupTest : public TemporaryHive {
protected:
  EpochChangeCleanupTest()
      : writer_(new RecordingLogWriter({"debug"})),
        registration_(std::unique_ptr<LogWriter>(writer_)),
        settings_(root_),
        manager_(settings_, cache_, notifier_, stop_, true, state_),
        mailboxes_(root_.Location("mailbox"), store_) {
    Write(ConfigurationScope::CompanyKey, "HestralClient", "GlobalOptions", "ActionSiteEpoch", "epoch-2");
    Write(ConfigurationScope::CompanyKey, "ORVRelay", "GlobalOptions", "ActionSiteEpoch", "epoch-1");
    // One download waits in the queue: the manager is busy.
    manager_.AddRequests({MakeDynamicDownloadTarget(7, {"sha1", "aa"}, 3, "http://h/held.bin")});
    manager_.DoWork();
  }

  // Runs the clean-up on a thread of its own, as the main HTTP server does.
  void StartCleanup() {
    cleanup_ = std::thread([this] {
      DeleteActionsAndMailboxesOnEpochChange(&manager_, stop_, mailboxes_);
      finished_ = true;
    });
  }
  // Passes of the manager until the clean-up returns; bounded, after which
  // the stop event releases it.
  bool PassUntilFinished() {
    for (int i = 0; i < 2000 && !finished_; ++i) {
      manager_.DoWork();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const bool finished = finished_;
    stop_.Set();
    cleanup_.join();
    return finished;
  }

  static std::string StoredEpoch() {
    return ConfigurationString(ConfigurationScope::CompanyKey, UTF8Ref("ORVRelay"), UTF8Ref("GlobalOptions"),
                               UTF8Ref("ActionSiteEpoch"), UTF8Ref(""))
        .Value()
        .ToStdString();
  }

  LoggingThreadScope loggingThread_;
  RecordingLogWriter* writer_;  // owned by the registration
  LogWriterRegistration registration_;
  TemporaryDirectory root_;
  // One download is held in the queue while the job limit is 0 and counts
  // as cached once started, so a pass can make the manager idle.
  FolderDownloadSettings settings_;
  FixedDownloadCache cache_{true};
  SilentNotifier notifier_;
  Event stop_;
  ForgetfulStateStore state_;
  ServiceDownloadManager manager_;
  CountingMailboxDatabase store_;
  MailboxState mailboxes_;
  std::atomic<bool> finished_{false};
  std::thread cleanup_;
};

TEST_F(EpochChangeCleanupTest, WaitsForTheDownloadManagerToBeIdleThenResetsAndStoresTheEpoch) {
  StartCleanup();
  for (int i = 0; i < 20; ++i) {
    manager_.DoWork();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(finished_) << "the download is still queued";
  EXPECT_EQ(store_.resets, 0);
  EXPECT_EQ(StoredEpoch(), "epoch-1");

  settings_.maxJobs = -1;  // the held download starts, is found cached, and the manager is idle
  ASSERT_TRUE(PassUntilFinished());
  EXPECT_EQ(store_.resets, 1);
  EXPECT_EQ(StoredEpoch(), "epoch-2");
  const std::vector<std::string> lines = writer_->Formatted();
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "The action site epoch changed. Deleting all actions and mailboxes."),
            1);
}

TEST_F(EpochChangeCleanupTest, WithoutADownloadManagerNothingIsWaitedFor) {
  DeleteActionsAndMailboxesOnEpochChange(nullptr, stop_, mailboxes_);
  EXPECT_EQ(store_.resets, 1);
  EXPECT_EQ(StoredEpoch(), "epoch-2");
}

TEST_F(EpochChangeCleanupTest, AStopDuringTheWaitEndsItWithoutResettingOrStoring) {
  StartCleanup();
  stop_.Set();
  cleanup_.join();
  EXPECT_TRUE(finished_);
  EXPECT_EQ(store_.resets, 0);
  EXPECT_EQ(StoredEpoch(), "epoch-1") << "the next start sees the change again";
  // The manager, idle now, no longer holds the clean-up's event.
  stop_.Reset();
  settings_.maxJobs = -1;
  manager_.DoWork();
  manager_.DoWork();
}

TEST_F(StartupChecksTest, AWaitGoesOnWhenTheStartingPageCannotBeServed) {
  HTTPServerConfiguration configuration{UTF8Ref("ORVRelay")};
  std::vector<ListeningSocket> none;  // nothing to serve on
  StartupHTTPServer startup(configuration, none);
  Event stop;
  int attempts = 0;
  EXPECT_TRUE(WaitOnStartupPage(startup, stop, UTF8Ref("Waiting"), [&] { return ++attempts == 3; }, 0));
  EXPECT_EQ(attempts, 3);
  EXPECT_FALSE(startup.IsShown());
  const std::vector<std::string> lines = writer_->Formatted();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) {
                            return line.rfind("The start-up page could not be served: ", 0) == 0;
                          }),
            2);
}

class WaitForDatabaseTest : public StartupChecksTest {
protected:
  void SetUp() override {
    StartupChecksTest::SetUp();
    configuration_.port = 0;
    configuration_.bindAddressList.Assign(UTF8Ref("127.0.0.1"));
    Event never;
    ASSERT_TRUE(OpenHTTPServerSockets(configuration_, never, sockets_));
    port_ = sockets_.front().LocalPort();
  }

  HTTPServerConfiguration configuration_{UTF8Ref("ORVRelay")};
  std::vector<ListeningSocket> sockets_;
  std::uint16_t port_ = 0;
};

TEST_F(WaitForDatabaseTest, RetriesBehindTheStartingPageUntilStopped) {
  const DatabaseConnectionParameters unreachable = PostgresTestServer::Shared().Parameters("no_such_database");
  StartupHTTPServer startup(configuration_, sockets_);
  Event stop;
  std::future<bool> waited = std::async(std::launch::async, [&] {
    return WaitForDatabase(startup, stop, unreachable, 20'000);  // a short interval for the test
  });
  const std::string retry = "Will retry in 5 seconds";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (Count(retry) < 3 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_GE(Count(retry), 3u);

  const TestHTTPResponse page = SendTestHTTPRequest(port_, "GET /api/login HTTP/1.1\r\nHost: test\r\n\r\n");
  EXPECT_EQ(page.status, 503);
  EXPECT_NE(page.body.find("<p>Status: Waiting for the database to become available</p>"), std::string::npos)
      << page.body;

  stop.Set();
  EXPECT_FALSE(waited.get());
  // Only the wait's own lines; the loading server may log others.
  std::vector<std::string> lines;
  for (const std::string& line : writer_->Formatted())
    if (line.rfind("Startup failed", 0) == 0 || line.rfind("Will retry", 0) == 0) lines.push_back(line);
  ASSERT_GE(lines.size(), 6u);
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    EXPECT_EQ(lines[i].rfind("Startup failed: error testing database connection: ", 0), 0u) << lines[i];
    EXPECT_GT(lines[i].size(), std::string("Startup failed: error testing database connection: ").size());
    EXPECT_EQ(lines[i + 1], retry);
  }
  startup.Stop();
}

TEST_F(WaitForDatabaseTest, AReachableDatabaseNeedsNoStartingPage) {
  StartupHTTPServer startup(configuration_, sockets_);
  Event stop;
  EXPECT_TRUE(WaitForDatabase(startup, stop, PostgresTestServer::Shared().Parameters("postgres")));
  EXPECT_FALSE(startup.IsShown());
  EXPECT_EQ(writer_->Formatted(), std::vector<std::string>{"Successfully connected to database"});
}

}  // namespace
