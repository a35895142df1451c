#include "RootServer/MastheadPlugin.h"

#include "Relay/GatherService/GatherState.h"
#include "RootServer/MastheadCache.h"
#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "Shared/Portable/Settings/ConfigurationString.h"
#include "Shared/Sites/SiteGatherDirectorySource.h"
#include "tests/RootServer/PlugInTestServer.h"
#include "tests/Shared/Portable/Logging/RecordingLogWriter.h"
#include "tests/Shared/Portable/Masthead/MastheadTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Knows one site's gather directory and records every URL it was asked for.
class FakeGatherState : public SiteGatherDirectorySource {
public:
  FakeGatherState(std::string gatherURL, std::string directory)
      : gatherURL_(std::move(gatherURL)), directory_(std::move(directory)) {}

  FileLocation GetGatherDirectory(UTF8Ref gatherURL) override {
    const std::lock_guard hold(lock_);
    asked_.push_back(gatherURL.ToStdString());
    if (gatherURL.ToStdString() != gatherURL_) throw std::runtime_error("no site for " + gatherURL.ToStdString());
    return FileLocation(UTF8Ref(directory_));
  }
  std::vector<std::string> Asked() {
    const std::lock_guard hold(lock_);
    return asked_;
  }

private:
  const std::string gatherURL_;
  const std::string directory_;
  std::mutex lock_;
  std::vector<std::string> asked_;
};

const std::string SiteGatherURL = "http://site.test:52311/cgi-bin/site.pl";

class MastheadPluginTest : public MastheadTest::Fixture {
protected:
  void SetUp() override {
    Fixture::SetUp();
    RegistrarIs("action");
    std::filesystem::create_directories(StorageFile().parent_path());
    std::filesystem::create_directories(GatheredFile().parent_path());
    ConfigurationString(ConfigurationScope::CompanyKey, UTF8Ref("Hestral Server"), UTF8Ref("GlobalOptions"),
                        UTF8Ref("StoragePath"), UTF8Ref())
        .Write(UTF8Ref(directory_.Join("storage")));
    stored_ = MastheadTest::SignBySite(
        MastheadTest::MastheadEntity(MastheadTest::SiteHeaders, {"Content-Type: text/plain\n\nThe Test Site"}));
    Write(StorageFile(), stored_);
    RefreshMastheadFromDisk(cache_);
  }

  std::filesystem::path StorageFile() const { return directory_.Join("storage") + "/ActionSite.aqdm"; }
  std::filesystem::path GatheredFile() const { return directory_.Join("gather/1") + "/ActionSite.aqdm"; }
  static void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  }

  MastheadCache cache_{FileLocation(UTF8Ref(directory_.Join("storage") + "/ActionSite.aqdm"))};
  FakeGatherState gatherState_{SiteGatherURL, directory_.Join("gather/1")};
  std::string stored_;
};

TEST_F(MastheadPluginTest, ServesTheGatheredCopyFirstThenTheStoredFileThen404OnBothPaths) {
  const std::string gathered = "gathered masthead\r\n" + std::string(10000, 'g');
  Write(GatheredFile(), gathered);
  struct Case {
    std::function<void()> prepare;
    int status;
    std::string body;
  };
  const std::vector<Case> cases = {
      {[] {}, 200, gathered},
      {[&] { std::filesystem::remove(GatheredFile()); }, 200, stored_},
      {[&] { std::filesystem::remove(StorageFile()); }, 404, "Masthead file not found"},
  };
  PlugInTestServer server(std::make_unique<MastheadPlugin>(gatherState_, cache_));
  for (const Case& c : cases) {
    c.prepare();
    for (const std::string target : {"/masthead", "/masthead/masthead.aqdm", "/MASTHEAD?x=1"}) {
      const TestHTTPResponse response = server.Get(target);
      EXPECT_EQ(response.status, c.status) << target;
      EXPECT_EQ(response.body, c.body) << target;
      EXPECT_NE(response.head.find("Content-Length: " + std::to_string(c.body.size()) + "\r\n"), std::string::npos)
          << response.head;
      const bool hasContentType = response.head.find("Content-Type") != std::string::npos;
      EXPECT_EQ(hasContentType, c.status == 404) << response.head;
      if (c.status == 404) {
        EXPECT_NE(response.head.find("text/plain; charset=UTF-8"), std::string::npos);
      }
    }
  }
  // Every request looked in the gather directory of the masthead's site.
  for (const std::string& url : gatherState_.Asked()) EXPECT_EQ(url, SiteGatherURL);
  EXPECT_EQ(gatherState_.Asked().size(), 9u);
}

TEST_F(MastheadPluginTest, TheGatherURLIsTheOneInForceWhenThePlugInWasBuilt) {
  // A cache that has read no masthead yet has no gather URL: the plug-in built
  // then keeps asking with the empty URL even after the masthead is read.
  MastheadCache later{FileLocation(UTF8Ref(directory_.Join("storage") + "/ActionSite.aqdm"))};
  FakeGatherState anySite{"", directory_.Join("gather/1")};
  PlugInTestServer server(std::make_unique<MastheadPlugin>(anySite, later));
  RefreshMastheadFromDisk(later);
  EXPECT_EQ(GetMastheadGatherURL(later).Ref().ToStdString(), SiteGatherURL);
  const TestHTTPResponse response = server.Get("/masthead");
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, stored_);
  EXPECT_EQ(anySite.Asked(), std::vector<std::string>{""});
}

// A gather state that knows no site, or knows the site without a gathered copy.
class UngatheredSite : public SiteGatherDirectorySource {
public:
  explicit UngatheredSite(bool known) : known_(known) {}
  FileLocation GetGatherDirectory(UTF8Ref) override {
    if (!known_) throw NoSiteIDMatchesURL();
    return FileLocation();
  }

private:
  const bool known_;
};

TEST_F(MastheadPluginTest, ASiteWithoutAGatheredCopyIsServedTheStoredFile) {
  // The working directory holds a file of the gathered copy's name: an empty
  // gather directory must not lead there.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(directory_.Path());
  Write(std::filesystem::path(directory_.Path()) / "ActionSite.aqdm", "not the masthead");
  for (const bool known : {false, true}) {
    UngatheredSite site(known);
    PlugInTestServer server(std::make_unique<MastheadPlugin>(site, cache_));
    const TestHTTPResponse response = server.Get("/masthead");
    EXPECT_EQ(response.status, 200) << known;
    EXPECT_EQ(response.body, stored_) << known;
  }
  std::filesystem::current_path(previous);
}

TEST_F(MastheadPluginTest, AFailureIsLoggedAsCriticalAndAnswered500WithItsText) {
  auto* writer = new RecordingLogWriter({"critical"});
  const LoggingThreadScope loggingThread;
  const LogWriterRegistration registration{std::unique_ptr<LogWriter>(writer)};
  FakeGatherState otherSite{"http://other.test/", directory_.Join("gather/1")};
  PlugInTestServer server(std::make_unique<MastheadPlugin>(otherSite, cache_));
  const TestHTTPResponse response = server.Get("/masthead");
  EXPECT_EQ(response.status, 500);
  EXPECT_EQ(response.body, "no site for " + SiteGatherURL);
  const std::vector<std::string> lines = writer->Formatted();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "MastheadPlugin Error: no site for " + SiteGatherURL), lines.end());
}

}  // namespace
