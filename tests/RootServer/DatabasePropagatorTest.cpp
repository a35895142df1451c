#include "RootServer/DatabasePropagator.h"

#include "Relay/ServerTasks/DatabaseTaskThreads.h"
#include "RootServer/MastheadCache.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "Shared/Portable/Platform/Event.h"
#include "tests/Shared/Portable/Logging/RecordingLogWriter.h"
#include "Relay/GatherService/GatherOptionsManager.h"
#include "Relay/GatherService/SiteListingPropagation.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Portable/Charsets/TextFiles.h"
#include "Shared/Portable/Files/FileName.h"
#include "Shared/Portable/Zendrel/OpenSSL/RevocationStore.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"
#include "Shared/Portable/Settings/ConfigurationString.h"
#include "Shared/Sites/PropagationSite.h"
#include "tests/RootServer/PropagationTestDatabase.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The gather state's records as the listing writer sees them.
class SiteRecords : public PropagatedSiteRecords {
public:
  PropagatedSiteRecord GetSiteStatus(UTF8Ref siteURL) override {
    const auto [entry, added] = ids_.emplace(std::string(siteURL.View()), static_cast<std::uint32_t>(ids_.size() + 1));
    return PropagatedSiteRecord{entry->second, ManyVersion(), FileLocation()};
  }
  void SuccessfulSiteGather(std::uint32_t siteID, UTF8Ref, std::uint32_t version, const ManyVersion&,
                            const FileLocation& location) override {
    reported.push_back(std::to_string(siteID) + ":" + std::to_string(version) + ":" +
                       std::string(location.LastComponent().Text().View()));
  }
  std::vector<std::string> reported;

private:
  std::map<std::string, std::uint32_t> ids_;
};

class DatabasePropagatorTest : public SchemaDatabaseTest {
protected:
  // What the task logged to "critical" while the function ran.
  template <typename Function>
  std::vector<std::string> CriticalLines(Function&& function) {
    auto* writer = new RecordingLogWriter({"critical"});
    const LoggingThreadScope loggingThread;
    const LogWriterRegistration registration{std::unique_ptr<LogWriter>(writer)};
    function();
    return writer->Formatted();
  }

  Event stop_;
  TemporaryDirectory directory_;
  GatherOptionsManager gatherOptions_;
  SiteRecords records_;
  MastheadCache masthead_{directory_.Location("ActionSite.aqdm")};
};

TEST_F(DatabasePropagatorTest, FailuresAreLoggedWithTheIntervalBeforeTheReconnection) {
  DatabasePropagator propagator(stop_, gatherOptions_, records_, masthead_, 60);
  const auto lines = CriticalLines([&] {
    try {
      throw ExceptionPL(UTF8Ref("pass broke"));
    } catch (...) {
      propagator.OnError();
    }
  });
  EXPECT_EQ(lines, (std::vector<std::string>{"pass broke", "Disconnecting from database; will reconnect in 60 seconds."}));
}

TEST_F(DatabasePropagatorTest, AnUnreachableDatabaseIsLoggedAndTheStopEventEndsTheTask) {
  DatabasePropagator propagator(stop_, gatherOptions_, records_, masthead_, 60);
  stop_.Set();
  const DatabaseConnectionParameters absent = Server().Parameters(DatabaseName() + "_absent");
  const auto lines = CriticalLines([&] { RunDatabaseTask(propagator, [absent] { return absent; }); });
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("Connection failed: ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], "Disconnecting from database; will reconnect in 60 seconds.");
}

TEST_F(DatabasePropagatorTest, IsDueWaitsOnTheStopEvent) {
  DatabasePropagator propagator(stop_, gatherOptions_, records_, masthead_, 0);
  EXPECT_TRUE(propagator.IsDue());  // an interval of 0 still comes back, without the event
  stop_.Set();
  EXPECT_FALSE(propagator.IsDue());
  DatabasePropagator hourly(stop_, gatherOptions_, records_, masthead_, 3600);
  EXPECT_FALSE(hourly.IsDue());  // returns at once once the server is stopping
}

class PropagationPassTest : public PropagationTestDatabase {
protected:
  Event stop_;
  GatherOptionsManager gatherOptions_;
  SiteRecords records_;
  MastheadCache masthead_{MastheadFile()};
  DatabasePropagator propagator_{stop_, gatherOptions_, records_, masthead_, 10};
};

TEST_F(PropagationPassTest, PendingSitesArePublishedWithOneNewVersionVectorAndTheirRowsDeleted) {
  const PropagationSite custom = PropagationSite::CustomSite(CustomSiteName(UTF8Ref("Patches")));
  Queue(custom);
  Queue(PropagationSite::MasterActionSite());
  Queue(custom);
  const std::string maxVersion = Value("SELECT encode(MaxManyVersion, 'hex') FROM DBINFO");

  propagator_.PropagatePending(*connection_);

  const std::string newVersion = Value("SELECT encode(MaxManyVersion, 'hex') FROM DBINFO");
  EXPECT_NE(newVersion, maxVersion);
  const std::string customTag(CustomSiteName(UTF8Ref("Patches")).StoreName().View());
  EXPECT_EQ(Listings(), "actionsite:1:" + newVersion + "," + customTag + ":1:" + newVersion);
  EXPECT_EQ(Value("SELECT count(*) FROM PENDING_PROPAGATIONS"), "0");
  const std::string listing = Value("SELECT convert_from(Listing, 'UTF8') FROM SITE_LISTINGS WHERE SiteTag = 'actionsite'");
  for (const char* file : {"/ruzozed/actionsite_3_1/ActionSite.aqdm", "/ruzozed/actionsite_3_1/ActionSiteEpoch.txt",
                           "/ruzozed/actionsite_3_1/CertStore.dat"})
    EXPECT_NE(listing.find(file), std::string::npos) << file;

  // The next pass has nothing to do.
  propagator_.PropagatePending(*connection_);
  EXPECT_EQ(Listings(), "actionsite:1:" + newVersion + "," + customTag + ":1:" + newVersion);
}

TEST_F(PropagationPassTest, AFailedExportKeepsEveryPendingRow) {
  Queue(PropagationSite::OperatorSite(UTF8Ref("alice")));
  Queue(PropagationSite::MasterActionSite());
  Run("DELETE FROM LOCAL_OBJECT_DEFS WHERE ID = 0");  // the export cannot tell the epoch
  EXPECT_THROW(propagator_.PropagatePending(*connection_), NothingReturnedFromQuery);
  EXPECT_EQ(Value("SELECT count(*) FROM PENDING_PROPAGATIONS"), "2");
  EXPECT_EQ(Listings(), "");
}

TEST_F(PropagationPassTest, WithoutTheSigningKeyNothingIsExportedOrDeleted) {
  Queue(PropagationSite::MasterActionSite());
  KeyFile().DeleteFile();
  propagator_.PropagatePending(*connection_);
  EXPECT_EQ(Value("SELECT count(*) FROM PENDING_PROPAGATIONS"), "1");
  EXPECT_EQ(Listings(), "");
}

TEST_F(PropagationPassTest, AWholePassPublishesThePendingSitesAndWritesTheirListingsIntoTheWebRoot) {
  Queue(PropagationSite::MasterActionSite());
  RevokeComputer12();
  propagator_.Propagate(*connection_);

  EXPECT_EQ(Value("SELECT count(*) FROM PENDING_PROPAGATIONS"), "0");
  EXPECT_EQ(records_.reported, (std::vector<std::string>{"1:1:actionsite_3_1"}));
  const FileLocation folder(UTF8Ref(directory_.Join("wwwrootorv/ruzozed/actionsite_3_1")));
  EXPECT_EQ(ReadFileBytes(FileLocation(folder, UTF8Ref("ActionSiteEpoch.txt"))), "13 Sep 2020 12:26:40");
  EXPECT_FALSE(ReadFileBytes(FileLocation(folder, UTF8Ref("__sdirlist"))).empty());
  EXPECT_EQ(Value("SELECT SiteTag || ':' || ServerID FROM SITE_LISTINGS_PROPAGATED"), "actionsite:3");
  // The action site's new revocation list, signed by the server, is in force.
  EXPECT_TRUE(RevocationStore::Instance().LatestCRLFrom(TestPKI::LoadCertificate("operator").get()));

  propagator_.Propagate(*connection_);  // nothing new
  EXPECT_EQ(records_.reported.size(), 1u);
}

TEST_F(PropagationPassTest, NothingPendingPublishesNothing) {
  propagator_.PropagatePending(*connection_);
  EXPECT_EQ(Listings(), "");
}

}  // namespace
