#include "Relay/GatherService/GatherState.h"

#include "Relay/GatherService/GatherOptionsManager.h"
#include "Relay/GatherService/URLToGatherIDMap.h"
#include "Shared/Portable/Platform/Clocks.h"
#include "Shared/Portable/Settings/ConfigurationString.h"
#include "tests/Shared/Portable/Settings/SettingsTestHive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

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
