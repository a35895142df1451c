#include "Relay/GatherService/GatherState.h"

#include "Relay/GatherService/GatherOptionsManager.h"
#include "Relay/GatherService/URLToGatherIDMap.h"
#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "Shared/Portable/Platform/Clocks.h"
#include "Shared/Portable/Settings/ConfigurationString.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "tests/Shared/Portable/Logging/RecordingLogWriter.h"
#include "tests/Shared/Portable/Settings/SettingsTestHive.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Tue, 05 Mar 2024 06:07:08 +0000.
constexpr std::int64_t RequestTime = 1'709'618'828'000'000;

const char ActionSite[] = "http://root.test:52311/cgi-bin/bfgather.exe/actionsite";
const char ExternalSite[] = "http://sync.example.test/cgi-bin/bfgather.exe/updates";
const char PendingSite[] = "http://root.test:52311/cgi-bin/bfgather.exe/opsite3";
const char UnsavedSite[] = "http://root.test:52311/cgi-bin/bfgather.exe/CustomSite_New";

class GatherStateTest : public SettingsTestHive {
protected:
  void SetUp() override {
    ConfigurationString(ConfigurationScope::CompanyKey, "Hestral Server", "GlobalOptions", "StoragePath", UTF8Ref())
        .Write(UTF8Ref(directory_.Join("storage")));
    inbox_ = options_.GetInboxFolder();
    map_ = std::make_unique<URLToGatherIDMap>(inbox_);
    for (const char* url : {ActionSite, ExternalSite, PendingSite, UnsavedSite})
      map_->GetOrCreateSiteID(UTF8Ref(std::string_view(url)));
  }

  std::string StateFile() const { return inbox_.Path().ToStdString() + "/GatherState.xml"; }
  std::string WebRoot() const { return directory_.Join("storage/wwwrootorv"); }
  void WriteState(const std::string& sites) const {
    WriteTestFile(StateFile(), "<?xml version=\"1.0\"?>\r\n<GatherStatus ActionSiteEpoch=\"Mon, 01 Jan 2024 00:00:00 "
                               "+0000\">" + sites + "</GatherStatus>");
  }
  std::string Site(std::uint32_t id, const std::string& status, const std::string& more = "",
                   const std::string& text = "") const {
    return "<SiteStatus SiteID=\"" + std::to_string(id) + "\" CommittedLocation=\"" + WebRoot() +
           "/ovmirror/ruzozed/hestralmirror_" + std::to_string(id) + "_5\" CommittedVersion=\"5\" Status=\"" + status +
           "\" LastRequestedTime=\"Tue, 05 Mar 2024 06:07:08 +0000\"" + more + ">" + text + "</SiteStatus>";
  }
  // The three sites of the map with a saved record.
  std::string ThreeSites() const {
    return Site(1, "GatherComplete", "", "dropped") + Site(2, "GatherError", "", "2: http failure code 500") +
           Site(3, "GatherPending", " CommittedManyVersion=\"3,1\"", "3: gathering");
  }
  std::unique_ptr<GatherState> Loaded() {
    auto state = std::make_unique<GatherState>(inbox_, options_, *map_);
    state->LoadSaved();
    return state;
  }

  GatherOptionsManager options_;
  FileLocation inbox_;
  std::unique_ptr<URLToGatherIDMap> map_;
};

}  // namespace

TEST_F(GatherStateTest, TheStatusOfASavedSiteFollowsItsRecord) {
  WriteState(ThreeSites());
  const auto state = Loaded();
  const std::int64_t before = GetCurrentUniversalTime();

  const SiteGatherStatus available = state->GetStatus(ActionSite);
  EXPECT_EQ(available.state, SiteAvailableCode);
  EXPECT_EQ(available.statusText.ToStdString(), "Site available.");
  EXPECT_EQ(available.version, 5u);
  EXPECT_EQ(available.lastRequestedTime, RequestTime);
  EXPECT_EQ(available.value, 0);  // no success since start-up

  const SiteGatherStatus failed = state->GetStatus(ExternalSite);
  EXPECT_EQ(failed.state, GatherFailedCode);
  EXPECT_EQ(failed.statusText.ToStdString(), "2: http failure code 500");
  EXPECT_EQ(failed.version, 5u);
  EXPECT_EQ(failed.lastRequestedTime, 0);
  EXPECT_GE(failed.value, before);

  // A gather under way when the server stopped reads back as failed.
  const SiteGatherStatus interrupted = state->GetStatus(PendingSite);
  EXPECT_EQ(interrupted.state, GatherFailedCode);
  EXPECT_EQ(interrupted.statusText.ToStdString(),
            "3: gathering (Relay/RootServer shutdown while in GatherPending state.)");

  SiteGatherStatusSource& source = *state;
  EXPECT_EQ(source.GetStatus(ActionSite).state, SiteAvailableCode);
}

TEST_F(GatherStateTest, AnUnknownSiteGivesAStatusNotAFailure) {
  WriteState(ThreeSites());
  const auto state = Loaded();
  const std::int64_t before = GetCurrentUniversalTime();
  // Neither in the map, nor in the map without a record.
  for (const std::string url : {"http://elsewhere.test/cgi-bin/bfgather.exe/other", UnsavedSite, "not a url"}) {
    const SiteGatherStatus status = state->GetStatus(UTF8Ref(url));
    EXPECT_EQ(status.state, UnknownSiteCode) << url;
    EXPECT_EQ(status.statusText.ToStdString(), std::string("GetStatus: Unable to find site id for URL: ") + url);
    EXPECT_EQ(status.version, 0u) << url;
    EXPECT_EQ(status.lastRequestedTime, 0) << url;
    EXPECT_GE(status.value, before) << url;
  }
}

TEST_F(GatherStateTest, TheGatherDirectoryIsTheCommittedCopy) {
  WriteState(ThreeSites());
  const auto state = Loaded();
  SiteGatherDirectorySource& source = *state;
  EXPECT_EQ(source.GetGatherDirectory(ActionSite).Path().ToStdString(),
            WebRoot() + "/ovmirror/ruzozed/hestralmirror_1_5");
  EXPECT_THROW(source.GetGatherDirectory(UnsavedSite), NoSiteIDMatchesURL);
  EXPECT_THROW(source.GetGatherDirectory("http://elsewhere.test/x/y"), NoSiteIDMatchesURL);
}

TEST_F(GatherStateTest, ADamagedFileIsDiscardedWhole) {
  const struct {
    const char* what;
    std::string sites;
  } cases[] = {
      {"a repeated site", Site(1, "GatherComplete") + Site(1, "GatherError")},
      {"a site without its request time",
       "<SiteStatus SiteID=\"1\" CommittedVersion=\"5\" Status=\"GatherComplete\"></SiteStatus>"},
      {"a committed copy outside the web root",
       "<SiteStatus SiteID=\"1\" CommittedLocation=\"/etc\" Status=\"GatherComplete\" "
       "LastRequestedTime=\"Tue, 05 Mar 2024 06:07:08 +0000\"></SiteStatus>"},
      {"a request time that is no time",
       "<SiteStatus SiteID=\"1\" Status=\"GatherComplete\" LastRequestedTime=\"yesterday\"></SiteStatus>"},
  };
  for (const auto& c : cases) {
    WriteState(Site(2, "GatherError") + c.sites);
    const auto state = Loaded();
    EXPECT_EQ(state->GetStatus(ActionSite).state, UnknownSiteCode) << c.what;
    EXPECT_EQ(state->GetStatus(ExternalSite).state, UnknownSiteCode) << c.what;
  }
}

TEST_F(GatherStateTest, TheStateIsWrittenBackWhenTheServerStops) {
  WriteState(ThreeSites());
  Loaded().reset();
  const std::string saved = ReadTestFile(StateFile());
  EXPECT_NE(saved.find("ActionSiteEpoch=\"Mon, 01 Jan 2024 00:00:00 +0000\""), std::string::npos);
  EXPECT_NE(saved.find("Status=\"GatherComplete\""), std::string::npos);
  EXPECT_EQ(saved.find("Status=\"GatherPending\""), std::string::npos);

  const auto state = Loaded();
  EXPECT_EQ(state->GetStatus(ActionSite).state, SiteAvailableCode);
  EXPECT_EQ(state->GetStatus(PendingSite).statusText.ToStdString(),
            "3: gathering (Relay/RootServer shutdown while in GatherPending state.)");
  EXPECT_TRUE(state->Save());
  EXPECT_EQ(ReadTestFile(StateFile()), saved);
}

TEST_F(GatherStateTest, AStateNeverLoadedLeavesTheFileAlone) {
  WriteState(ThreeSites());
  const std::string before = ReadTestFile(StateFile());
  std::make_unique<GatherState>(inbox_, options_, *map_).reset();
  EXPECT_EQ(ReadTestFile(StateFile()), before);
}

TEST_F(GatherStateTest, WithoutAFileThereAreNoSites) {
  const auto state = Loaded();
  EXPECT_EQ(state->GetStatus(ActionSite).state, UnknownSiteCode);
  EXPECT_TRUE(state->Save());
  EXPECT_EQ(ReadTestFile(StateFile()),
            "<?xml version=\"1.0\"?>\r\n"
            "<GatherStatus ActionSiteEpoch=\"Thu, 01 Jan 1970 00:00:00 +0000\"></GatherStatus>");
}

namespace {

// A loaded state whose web-interface site versions go to a schema database
// with one web-interface site: the action site, at version 5.
class GatherOutcomeTest : public GatherStateTest {
protected:
  // Every outcome saves the process's revocation store.
  static void SetUpTestSuite() { InitializeOpenSSL(false); }

  void SetUp() override {
    GatherStateTest::SetUp();
    server_ = &PostgresTestServer::Shared();
    database_ = CreateDatabaseFromSchemaTemplate(*server_);
    connection_ = server_->Connect(database_);
    Run("INSERT INTO WEBUI_SITES (ID, URL, Name, Masthead, Version, IsDeleted, ManyVersion) VALUES (1, '" +
        std::string(ActionSite) + "', 'a', '', 5, 0, '')");
    WriteState(ThreeSites());
    state_ = std::make_unique<GatherState>(inbox_, options_, *map_, [this] { return server_->Parameters(database_); });
    state_->LoadSaved();
  }
  void TearDown() override {
    state_.reset();
    connection_.reset();
    server_->DropDatabase(database_);
  }

  void Run(const std::string& sql) { ODBCStatement(connection_->GetODBCConnection()).ExecuteDirect(UTF8Ref(sql)); }
  std::string WebUIVersion() {
    ODBCStatement statement(connection_->GetODBCConnection());
    statement.ExecuteDirect(UTF8Ref("SELECT Version FROM WEBUI_SITES WHERE ID = 1"));
    return statement.Fetch() ? statement.GetStringColumn(1).ToStdString() : "(none)";
  }
  // The state file as it is on disk now.
  GatherStateMap Saved() const {
    GatherStateMap saved;
    DateTime epoch;
    ReadGatherState(FileLocation(UTF8Ref(StateFile())), saved, epoch);
    return saved;
  }
  FileLocation Location(const std::string& name) const { return FileLocation(UTF8Ref(WebRoot() + "/" + name)); }

  PostgresTestServer* server_ = nullptr;
  std::string database_;
  std::unique_ptr<DatabaseConnection> connection_;
  std::unique_ptr<GatherState> state_;
};

TEST_F(GatherOutcomeTest, TheSiteRecordIsCreatedForANewURLAndCopiedForAKnownOne) {
  const char newSite[] = "http://root.test:52311/cgi-bin/bfgather.exe/CustomSite_Fresh";
  const PropagatedSiteRecord fresh = state_->GetSiteStatus(newSite);
  EXPECT_EQ(fresh.siteID, map_->FindSiteID(newSite));
  EXPECT_NE(fresh.siteID, 0u);
  EXPECT_TRUE(fresh.committedManyVersion.IsZero());
  EXPECT_TRUE(fresh.committedLocation.Path().ToStdString().empty());
  // The new record is a site of the state now: not yet gathered, and saved.
  EXPECT_EQ(state_->GetStatus(newSite).state, GatherInProgressCode);
  ASSERT_TRUE(state_->Save());
  EXPECT_EQ(Saved().count(fresh.siteID), 1u);

  const PropagatedSiteRecord known = state_->GetSiteStatus(PendingSite);
  EXPECT_EQ(known.siteID, 3u);
  EXPECT_EQ(known.committedManyVersion.ToText().ToStdString(), "3,1");
  EXPECT_EQ(known.committedLocation.Path().ToStdString(), WebRoot() + "/ovmirror/ruzozed/hestralmirror_3_5");
}

TEST_F(GatherOutcomeTest, AURLThatGetsNoSiteIDIsRefusedAndMakesNoRecord) {
  EXPECT_THROW(state_->GetSiteStatus("not a url"), UnableToGenerateSiteID);
  ASSERT_TRUE(state_->Save());
  EXPECT_EQ(Saved().count(0), 0u);
}

TEST_F(GatherOutcomeTest, ANewVersionIsCommittedSavedAndRaisesTheWebUIVersion) {
  const std::int64_t before = GetCurrentUniversalTime();
  state_->SuccessfulSiteGather(1, "new version propagated", 7, ManyVersion{4, 2}, Location("actionsite_3_7"));

  // Saved as it happened, without waiting for the shutdown.
  const GatherStateMap saved = Saved();
  ASSERT_EQ(saved.count(1), 1u);
  EXPECT_EQ(saved.at(1).committedVersion, 7u);
  EXPECT_EQ(saved.at(1).committedManyVersion, (ManyVersion{4, 2}));
  EXPECT_EQ(saved.at(1).committedLocation.Path().ToStdString(), WebRoot() + "/actionsite_3_7");
  EXPECT_EQ(saved.at(1).status, GatherStatus::Complete);
  EXPECT_EQ(saved.at(1).manyVersionChecksum, (ManyVersion{4, 2}).Checksum());

  const SiteGatherStatus status = state_->GetStatus(ActionSite);
  EXPECT_EQ(status.state, SiteAvailableCode);
  EXPECT_EQ(status.version, 7u);
  EXPECT_GE(status.value, before);  // the time of the commit
  const PropagatedSiteRecord record = state_->GetSiteStatus(ActionSite);
  EXPECT_EQ(record.committedManyVersion, (ManyVersion{4, 2}));
  EXPECT_EQ(record.committedLocation.Path().ToStdString(), WebRoot() + "/actionsite_3_7");
  EXPECT_EQ(WebUIVersion(), "7");
}

// One reported gather outcome: the site, its version and many-version.
struct GatherOutcomeCase {
  const char* label;
  std::uint32_t siteID;
  std::uint32_t version;
  ManyVersion manyVersion;
};

TEST_F(GatherOutcomeTest, AVersionTheRecordCoversOnlyMarksTheSiteAvailable) {
  // Site 2 failed its last gather at version 5; site 3 holds many-version 3,1.
  const GatherOutcomeCase cases[] = {
      {"the committed version again", 2, 5, ManyVersion()},
      {"an older version", 2, 4, ManyVersion()},
      {"the committed many-version again", 3, 9, ManyVersion{3, 1}},
      {"a covered many-version", 3, 9, ManyVersion{2, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove(StateFile());
    const std::int64_t before = GetCurrentUniversalTime();
    state_->SuccessfulSiteGather(c.siteID, "same", c.version, c.manyVersion, Location("elsewhere"));

    const std::string url = map_->GetURL(c.siteID).ToStdString();
    const SiteGatherStatus status = state_->GetStatus(UTF8Ref(url));
    EXPECT_EQ(status.state, SiteAvailableCode);
    EXPECT_EQ(status.version, 5u);
    EXPECT_GE(status.value, before);
    EXPECT_EQ(state_->GetSiteStatus(UTF8Ref(url)).committedLocation.Path().ToStdString(),
              WebRoot() + "/ovmirror/ruzozed/hestralmirror_" + std::to_string(c.siteID) + "_5");
    EXPECT_FALSE(std::filesystem::exists(StateFile()));  // nothing new to save
  }
  EXPECT_EQ(WebUIVersion(), "5");
}

TEST_F(GatherOutcomeTest, ANewerVersionAloneOrAManyVersionNotCoveredIsNew) {
  const GatherOutcomeCase cases[] = {
      {"a higher version without a many-version", 2, 6, ManyVersion()},
      {"a many-version with a counter ahead", 3, 2, ManyVersion{2, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    state_->SuccessfulSiteGather(c.siteID, "new", c.version, c.manyVersion, Location("new"));
    EXPECT_EQ(Saved().at(c.siteID).committedVersion, c.version);
    EXPECT_EQ(state_->GetStatus(UTF8Ref(map_->GetURL(c.siteID).ToStdString())).state, SiteAvailableCode);
  }
}

TEST_F(GatherOutcomeTest, AnUnknownSiteIDChangesNothing) {
  auto* writer = new RecordingLogWriter({"critical"});
  const LoggingThreadScope loggingThread;
  {
    const LogWriterRegistration registration{std::unique_ptr<LogWriter>(writer)};
    std::filesystem::remove(StateFile());
    state_->SuccessfulSiteGather(99, "new", 7, ManyVersion{1}, Location("new"));
    EXPECT_EQ(writer->Formatted(), std::vector<std::string>{"Call to SuccessfulSiteGather with unknown site id: 99"});
  }
  EXPECT_FALSE(std::filesystem::exists(StateFile()));
  EXPECT_EQ(state_->GetStatus(UnsavedSite).state, UnknownSiteCode);
}

TEST_F(GatherOutcomeTest, AFailedWebUIUpdateReachesTheCallerAfterTheCommit) {
  GatherState state(inbox_, options_, *map_, [this] { return server_->Parameters(database_ + "_absent"); });
  state.LoadSaved();
  EXPECT_ANY_THROW(state.SuccessfulSiteGather(1, "new", 7, ManyVersion{4, 2}, Location("new")));
  EXPECT_EQ(state.GetStatus(ActionSite).version, 7u);
  EXPECT_EQ(Saved().at(1).committedVersion, 7u);
}

}  // namespace
