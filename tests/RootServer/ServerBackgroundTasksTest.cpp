#include "RootServer/ServerBackgroundTasks.h"

#include "Relay/GatherService/GatherOptionsManager.h"
#include "Relay/GatherService/GatherState.h"
#include "Relay/GatherService/URLToGatherIDMap.h"
#include "Relay/RelayStatus/RelayStatusStore.h"
#include "Relay/ServerTasks/MasterServerCheck.h"
#include "RootServer/DatabasePropagator.h"
#include "RootServer/DeploymentMetricsCollectorTask.h"
#include "RootServer/MastheadCache.h"
#include "RootServer/UploadDeploymentMetricsTask.h"
#include "Shared/Database/AdminFields.h"
#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "Shared/Portable/Platform/Event.h"
#include "Shared/Portable/Settings/ConfigurationNumber.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "Shared/Portable/Platform/Clocks.h"
#include "Shared/Portable/Zendrel/OpenSSL/RevocationStore.h"
#include "Shared/Sites/PropagationSite.h"
#include "tests/RootServer/PropagationTestDatabase.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Shared/Portable/Logging/RecordingLogWriter.h"
#include "tests/Support/SchemaTestDatabase.h"
#include "tests/Support/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace {

// Which kind of task each started database task is.
std::vector<std::string> TaskKinds(const ServerBackgroundTasks& tasks) {
  std::vector<std::string> kinds;
  for (const DatabaseTask* task : tasks.DatabaseTasks()) {
    if (dynamic_cast<const DatabasePropagator*>(task) != nullptr)
      kinds.push_back("propagator");
    else if (dynamic_cast<const DeploymentMetricsCollectorTask*>(task) != nullptr)
      kinds.push_back("metrics collection");
    else if (dynamic_cast<const UploadDeploymentMetricsTask*>(task) != nullptr)
      kinds.push_back("metrics upload");
    else
      kinds.push_back(typeid(*task).name());
  }
  return kinds;
}

// The critical lines without those of the database propagator: each failed
// pass of it ends with its reconnection line, after the failure's text.
std::vector<std::string> WithoutPropagatorLines(std::vector<std::string> lines) {
  for (std::size_t i = 0; i < lines.size();) {
    if (lines[i].rfind("Disconnecting from database; will reconnect in ", 0) == 0) {
      const std::size_t first = i == 0 ? 0 : i - 1;
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(first),
                  lines.begin() + static_cast<std::ptrdiff_t>(i + 1));
      i = first;
    } else {
      ++i;
    }
  }
  return lines;
}

class ServerBackgroundTasksTest : public SchemaDatabaseTest {
protected:
  // The metrics upload draws its random delay from the library, as on a
  // started server.
  static void SetUpTestSuite() { InitializeOpenSSL(false); }

  ServerBackgroundTasksTest()
      : writer_(new RecordingLogWriter({"critical"})),
        registration_(std::unique_ptr<LogWriter>(writer_)),
        masthead_(directory_.Location("ActionSite.aqdm")) {}

  void SetUp() override {
    SchemaDatabaseTest::SetUp();
    connection_ = Connect();
    // A pass of the propagator an hour apart: one pass in a test at most.
    Number("DatabasePropagator", "IntervalSeconds").Write(3600);
  }

  static ConfigurationNumber Number(std::string_view module, std::string_view variable) {
    return ConfigurationNumber(ConfigurationScope::ClientSetting, UTF8Ref("Hestral Server"), UTF8Ref(module),
                               UTF8Ref(variable), 0);
  }
  void Run(const std::string& sql) { ODBCStatement(connection_->GetODBCConnection()).ExecuteDirect(UTF8Ref(sql)); }
  void SetServerID(int id) {
    Run("INSERT INTO DBINFO (Version, ServerID, DatabaseEpoch) VALUES ('1', " + std::to_string(id) + ", now())");
  }

  // Starts the tasks, then stops them and waits for every thread, so that
  // every line they logged is in.
  std::vector<std::string> StartAndStop() {
    tasks_ = std::make_unique<ServerBackgroundTasks>(stop_, [this] { return Server().Parameters(DatabaseName()); });
    // No download manager: the low-frequency tasks leave the download cache out.
    tasks_->Start(gatherOptions_, gatherState_, masthead_, relayStatus_, nullptr);
    kinds_ = TaskKinds(*tasks_);
    stop_.Set();
    tasks_->StopSchedulers();
    tasks_.reset();
    return WithoutPropagatorLines(writer_->Formatted());
  }

  TemporaryDirectory directory_;
  ScopedEnvironmentVariable hive_{"ORV_REGISTRY", directory_.Join("registry.db")};
  LoggingThreadScope loggingThread_;
  RecordingLogWriter* writer_;  // owned by the registration
  LogWriterRegistration registration_;
  Event stop_;
  MastheadCache masthead_;
  // No storage folder: the propagator's pass fails, and is logged.
  GatherOptionsManager gatherOptions_;
  URLToGatherIDMap gatherIDs_{directory_.Location("inbox")};
  GatherState gatherState_{directory_.Location("inbox"), gatherOptions_, gatherIDs_};
  RelayStatusStore relayStatus_;
  std::unique_ptr<DatabaseConnection> connection_;
  std::unique_ptr<ServerBackgroundTasks> tasks_;
  std::vector<std::string> kinds_;
};

TEST_F(ServerBackgroundTasksTest, MetricsTasksFollowThePropagatorOnlyWhenEnabledOnTheMaster) {
  const struct {
    const char* label;
    bool enabled;
    int serverID;
    const char* masterField;  // null: no field, which names server 0
    std::vector<std::string> kinds;
  } cases[] = {
      {"metrics off", false, 0, nullptr, {"propagator"}},
      {"master by default", true, 0, nullptr, {"propagator", "metrics collection", "metrics upload"}},
      {"master by name", true, 7, "7", {"propagator", "metrics collection", "metrics upload"}},
      {"not the master", true, 7, "3", {"propagator"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Run("DELETE FROM DBINFO");
    SetServerID(c.serverID);
    DeleteAdminField(*connection_, DeplMetricsCollectorLastRunFieldID);
    if (c.masterField != nullptr)
      SetAdminField(*connection_, MasterServerIDFieldID, UTF8Ref(std::string_view(c.masterField)));
    else
      DeleteAdminField(*connection_, MasterServerIDFieldID);
    Number("MetricsCollection", "Enable").Write(c.enabled ? 1 : 0);
    stop_.Reset();

    EXPECT_EQ(StartAndStop(), std::vector<std::string>{});
    EXPECT_EQ(kinds_, c.kinds);
    // Only the master's set-up records when collection started.
    EXPECT_EQ(FindAdminField(*connection_, DeplMetricsCollectorLastRunFieldID).has_value(), c.kinds.size() == 3);
  }
}

TEST_F(ServerBackgroundTasksTest, AFailedMetricsSetUpIsLoggedAndThePropagatorRuns) {
  // Without a DBINFO row the master check fails.
  Run("DELETE FROM DBINFO");
  Number("MetricsCollection", "Enable").Write(1);
  const std::vector<std::string> lines = StartAndStop();
  EXPECT_EQ(kinds_, std::vector<std::string>{"propagator"});
  // The master check's failure, logged with its text alone.
  EXPECT_EQ(lines, std::vector<std::string>{"Database Error: A database query unexpectedly failed to return any results."});
  // The propagator made its pass (it fails here for want of a storage folder).
  const std::vector<std::string> all = writer_->Formatted();
  EXPECT_NE(std::find(all.begin(), all.end(), "Disconnecting from database; will reconnect in 3600 seconds."), all.end());
  EXPECT_FALSE(FindAdminField(*connection_, DeplMetricsCollectorLastRunFieldID).has_value());
}

// A started server's background tasks over a database with the action site
// waiting to be propagated.
class BackgroundPropagationTest : public PropagationTestDatabase {
protected:
  void SetUp() override {
    PropagationTestDatabase::SetUp();
    gatherIDs_.emplace(gatherOptions_.GetInboxFolder());
    gatherState_.emplace(gatherOptions_.GetInboxFolder(), gatherOptions_, *gatherIDs_,
                         [this] { return server_->Parameters(database_); });
    gatherState_->LoadSaved();
  }
  void TearDown() override {
    gatherState_.reset();
    PropagationTestDatabase::TearDown();
  }

  // Starts the tasks with the pass already due, waits (a minute at most) for
  // the listing to be marked written, then stops them and waits for their
  // threads.
  bool StartAndWaitForTheListing() {
    auto* writer = new RecordingLogWriter({"critical"});
    const LoggingThreadScope loggingThread;
    const LogWriterRegistration registration{std::unique_ptr<LogWriter>(writer)};
    ServerBackgroundTasks tasks(stop_, [this] { return server_->Parameters(database_); });
    tasks.Start(gatherOptions_, *gatherState_, masthead_, relayStatus_, nullptr);
    const std::int64_t deadline = GetCurrentUniversalTime() + 60'000'000;
    bool marked = false;
    while (!(marked = Value("SELECT count(*) FROM SITE_LISTINGS_PROPAGATED") == "1") &&
           GetCurrentUniversalTime() < deadline)
      stop_.Wait(100'000);
    stop_.Set();
    tasks.StopSchedulers();
    for (const std::string& line : writer->Formatted()) ADD_FAILURE() << line;
    return marked;
  }

  Event stop_;
  MastheadCache masthead_{MastheadFile()};
  RelayStatusStore relayStatus_;
  GatherOptionsManager gatherOptions_;
  // Made in the storage folder once it is set.
  std::optional<URLToGatherIDMap> gatherIDs_;
  std::optional<GatherState> gatherState_;
};

TEST_F(BackgroundPropagationTest, ThePropagatorWritesAPendingSiteIntoTheWebRootAndRecordsItInTheGatherState) {
  Queue(PropagationSite::MasterActionSite());
  RevokeComputer12();
  ASSERT_TRUE(StartAndWaitForTheListing());

  EXPECT_EQ(Value("SELECT count(*) FROM PENDING_PROPAGATIONS"), "0");
  const std::string webRoot = gatherOptions_.GetWWWRootFolder().Path().ToStdString();
  EXPECT_TRUE(std::filesystem::is_regular_file(webRoot + "/ruzozed/actionsite_3_1/__sdirlist"));

  // The gather state knows the site's new version, and saved it at once.
  const URLToGatherIDMap::Entries urls = gatherIDs_->CopyEntries();
  ASSERT_EQ(urls.size(), 1u);
  const std::string& url = urls.begin()->first;
  EXPECT_EQ(url.substr(url.rfind('/')), "/actionsite");
  const SiteGatherStatus status = gatherState_->GetStatus(UTF8Ref(url));
  EXPECT_EQ(status.state, SiteAvailableCode);
  EXPECT_EQ(status.version, 1u);
  EXPECT_EQ(gatherState_->GetCommittedLocation(UTF8Ref(url)).Path().ToStdString(), webRoot + "/ruzozed/actionsite_3_1");
  GatherStateMap saved;
  DateTime epoch;
  ReadGatherState(FileLocation(gatherOptions_.GetInboxFolder(), UTF8Ref("GatherState.xml")), saved, epoch);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved.begin()->second.committedVersion, 1u);
  // The store, which now holds the action site's revocation list, was saved
  // with the outcome.
  EXPECT_TRUE(std::filesystem::is_regular_file(gatherOptions_.GetRevocationListFile().Path().ToStdString()));
}

}  // namespace
