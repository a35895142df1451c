#include "RootServer/DeploymentMetricsCollectorTask.h"

#include "RootServer/ComponentsDeploymentMetricsCollector.h"
#include "RootServer/CountDeploymentMetricsCollectors.h"
#include "Shared/Database/AdminFields.h"
#include "Shared/Database/DeploymentMetrics.h"
#include "Shared/Portable/Dates/DateFormatting.h"
#include "Shared/Portable/Dates/LocalTimeZone.h"
#include "Shared/Portable/Grammar/TimeParsing.h"
#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "Shared/Portable/Platform/Event.h"
#include "Shared/Sites/SiteGatherStatus.h"
#include "tests/RootServer/DeploymentMetricsTestDatabase.h"
#include "tests/Shared/Portable/Logging/RecordingLogWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

// Answers every URL but one, which fails.
class FakeGatherState : public SiteGatherStatusSource {
public:
  SiteGatherStatus GetStatus(UTF8Ref gatherURL) override {
    if (gatherURL.View().find("broken") != std::string_view::npos) throw std::runtime_error("no status");
    SiteGatherStatus status;
    status.statusText = AutoUString<UTF8>(UTF8Ref("OK"));
    status.version = 42;
    status.lastRequestedTime = 0;
    return status;
  }
};

DeploymentMetricsTimes TimesAt(const DateTime& time) { return DeploymentMetricsTimes{time, time}; }

void SetMetricsSetting(const char* variable, const std::string& value) {
  ConfigurationString(ConfigurationScope::ClientSetting, "Hestral Server", "MetricsCollection",
                      UTF8Ref(std::string_view(variable)), "")
      .Write(UTF8Ref(value));
}

class DeploymentMetricsCollectorTaskTest : public DeploymentMetricsTestDatabase {
protected:
  // A deployment: two live operators, three relays under one root server
  // shaped as (((())())), one replication server, no LDAP, SAML on.
  void SeedDeployment() {
    AddActionSiteWithReservedProperties();
    AddSite(2, "Patches", "http://content.example/Patches");
    AddSite(3, "Broken", "http://content.example/broken");
    Run("INSERT INTO USERINFO (Username, MastheadUsername, UserID, IsDeleted) VALUES ('a', 'a', 1, 0), ('b', 'b', 2, 0), ('c', 'c', 3, 1)");
    Run("INSERT INTO COMPUTERS (ComputerID, IsDeleted, IsRelay) VALUES (1, 0, 1), (2, 0, 1), (3, 0, 1), (4, 0, 1), "
        "(5, 0, 0), (6, 1, 1)");
    Run("INSERT INTO SITES (ID, Type, Name, URL, IsDeleted) VALUES (2, 0, 'Patches', 'u2', 0), "
        "(3, 0, 'Broken', 'u3', 0), (4, 1, 'Custom', 'u4', 1)");
    Run("INSERT INTO COMPUTER_SITES (ComputerID, SiteID, IsDeleted) VALUES (1, 2, 0), (5, 2, 0), (6, 2, 0), "
        "(1, 3, 1)");
    Run("INSERT INTO REPLICATION_SERVERS (ServerID, IsDeleted) VALUES (0, 0), (1, 1)");
    Run("INSERT INTO SAML_SETTINGS (ID, IsDisabled) VALUES (1, 0)");
    AddResult(1, 7, "'ORV Root Server' || chr(10)");
    AddResult(1, 0, "'root.example' || chr(10)");
    AddResult(2, 7, "'ROOT.EXAMPLE:52311' || chr(10)");
    AddResult(2, 15, "'10.0.0.2' || chr(10)");
    AddResult(3, 7, "'10.0.0.2' || chr(10)");
    AddResult(4, 7, "'root.example' || chr(10)");
  }

  FakeGatherState gatherState_;
  Event stop_;
};

TEST_F(DeploymentMetricsCollectorTaskTest, ACollectionStoresThePlatformDocumentWithItsKeysInOrder) {
  SeedDeployment();
  const DateTime started = DateTime::NowLocal();
  DeploymentMetricsCollectorTask task(gatherState_, 7, TimesAt(started.PlusSeconds(-8 * 86400)), UTF8Ref(""), stop_);
  task(*connection_);  // the first call only starts the wait
  EXPECT_THROW(GetDeploymentMetrics(*connection_, UTF8Ref("platform")), std::exception);
  EXPECT_EQ(task.SecondsUntilDue(), 0);  // the period has passed
  task(*connection_);

  const DeploymentMetrics stored = GetDeploymentMetrics(*connection_, UTF8Ref("platform"));
  const std::string version = connection_->GetServerVersion().ToStdString();
  const std::string expected =
      "[{\"dbms_version\":\"" + version +
      "\"},{\"dsa_in_use\":\"false\"},{\"has_ldap\":\"false\"},{\"number_of_actions\":\"0\"},"
      "{\"number_of_endpoints\":\"5\"},{\"number_of_operators\":\"2\"},{\"number_of_relays\":\"3\"},"
      "{\"number_of_servers\":\"1\"},{\"number_of_sites\":\"2\"},{\"number_of_webuis\":\"0\"},"
      "{\"relay_tree\":\"(((())()))\"},{\"saml_enabled\":\"true\"},"
      "{\"external_sites_subscriptions\":[{\"siteID\":2,\"siteName\":\"Patches\",\"computerCount\":2}]},"
      "{\"gather_state\":[{\"sitename\":\"ActionSite\",\"version\":42,\"lastRequested\":\"" +
      std::string(FormatDateTimeMicroseconds(0, GetLocalTimeZoneOffset()).View()) +
      "\",\"status\":\"OK\"},{\"sitename\":\"Patches\",\"version\":42,\"lastRequested\":\"" +
      std::string(FormatDateTimeMicroseconds(0, GetLocalTimeZoneOffset()).View()) + "\",\"status\":\"OK\"}]}]";
  EXPECT_EQ(stored.metrics, expected);

  // The collection time is recorded and the next one is a period away.
  const DateTime recorded = ParseDateTime(GetAdminField(*connection_, DeplMetricsCollectorLastRunFieldID).Ref());
  EXPECT_TRUE(recorded.Equals(task.LastCollectionTime()));
  EXPECT_LE(std::abs(recorded.DifferenceInSeconds(started)), 5);
  EXPECT_GT(task.SecondsUntilDue(), 7 * 86400 - 10);
}

TEST_F(DeploymentMetricsCollectorTaskTest, AFailedCollectorLeavesThePreviousDocumentAndTimes) {
  SeedDeployment();
  DeploymentMetrics previous;
  previous.tag = AutoUString<UTF8>(UTF8Ref("platform"));
  previous.metrics = "[]";
  SetDeploymentMetrics(*connection_, previous);
  Run("DROP TABLE SAML_SETTINGS");

  auto* writer = new RecordingLogWriter({"critical"});
  const LoggingThreadScope loggingThread;
  const LogWriterRegistration registration{std::unique_ptr<LogWriter>(writer)};
  const DateTime lastRun = DateTime::NowLocal().PlusSeconds(-30 * 86400);
  DeploymentMetricsCollectorTask task(gatherState_, 7, TimesAt(lastRun), UTF8Ref(""), stop_);
  task(*connection_);
  try {
    task(*connection_);
    FAIL() << "the collection did not fail";
  } catch (...) {
    task.OnError();
  }
  EXPECT_EQ(GetDeploymentMetrics(*connection_, UTF8Ref("platform")).metrics, "[]");
  EXPECT_FALSE(FindAdminField(*connection_, DeplMetricsCollectorLastRunFieldID));
  EXPECT_TRUE(task.LastCollectionTime().Equals(lastRun));
  // Still due, but not at once: the retry rests an hour.
  EXPECT_EQ(task.SecondsUntilDue(), 3600);
  ASSERT_FALSE(writer->Formatted().empty());
  EXPECT_TRUE(writer->Formatted().back().starts_with("[DeploymentMetricsCollectorTask] error: "));
}

TEST_F(DeploymentMetricsCollectorTaskTest, CountsAndThresholds) {
  struct Case {
    const char* rows;
    const char* dsaInUse;
    const char* servers;
  };
  const Case cases[] = {
      {"(0, 0)", "false", "1"},
      {"(0, 0), (1, 0)", "true", "2"},
      {"(0, 0), (1, 0), (2, 1)", "true", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    Run("DELETE FROM REPLICATION_SERVERS");
    Run(std::string("INSERT INTO REPLICATION_SERVERS (ServerID, IsDeleted) VALUES ") + c.rows);
    DeploymentMetricsResults results;
    BooleanCountDeploymentMetricsCollector<BooleanCountCondition::GreaterThan> dsa(
        UTF8Ref("dsa_in_use"), UTF8Ref("REPLICATION_SERVERS"), UTF8Ref("IsDeleted = 0"), UTF8Ref(""));
    dsa.SetThreshold(1);
    dsa.CollectInTransaction(*connection_, results);
    SelectCountDeploymentMetricsCollector servers(UTF8Ref("number_of_servers"), UTF8Ref("REPLICATION_SERVERS"),
                                                  UTF8Ref("IsDeleted = 0"), UTF8Ref(""));
    servers.CollectInTransaction(*connection_, results);
    // More servers than relay computers: no wrapped-around count.
    SelectCountDeploymentMetricsCollector relays(UTF8Ref("number_of_relays"), UTF8Ref("COMPUTERS"),
                                                 UTF8Ref("IsDeleted = 0 and IsRelay = 1"),
                                                 UTF8Ref("select count (*) from REPLICATION_SERVERS where IsDeleted = 0"));
    relays.CollectInTransaction(*connection_, results);
    EXPECT_EQ(results.texts.at("dsa_in_use"), c.dsaInUse);
    EXPECT_EQ(results.texts.at("number_of_servers"), c.servers);
    EXPECT_EQ(results.texts.at("number_of_relays"), "0");
  }
}

TEST(SelectCountStatement, TheFourForms) {
  struct Case {
    const char* condition;
    const char* subtrahend;
    const char* statement;
  };
  const Case cases[] = {
      {"a = 1", "select 2", "select (count (*) - (select 2)) from T where a = 1"},
      {"", "select 2", "select (count (*) - (select 2)) from T"},
      {"a = 1", "", "select count (*) from T where a = 1"},
      {"", "", "select count (*) from T"},
  };
  for (const Case& c : cases) {
    const SelectCountDeploymentMetricsCollector collector(UTF8Ref("n"), UTF8Ref("T"),
                                                          UTF8Ref(std::string_view(c.condition)),
                                                          UTF8Ref(std::string_view(c.subtrahend)));
    EXPECT_EQ(collector.BuildSelectCountStatement(), c.statement);
  }
}

TEST(DeploymentMetricsDocument, TextValuesThenJSONValuesEachInByteOrder) {
  DeploymentMetricsResults results;
  results.texts["b"] = "2";
  results.texts["a\""] = "quoted \"text\"";
  results.texts["B"] = "upper";
  results.texts["b"] = "replaced";
  results.jsonValues["z"] = "[1]";
  results.jsonValues["components_by_os"] = "{}";
  EXPECT_EQ(MakeDeploymentMetricsDocument(results),
            R"([{"B":"upper"},{"a\"":"quoted \"text\""},{"b":"replaced"},{"components_by_os":{}},{"z":[1]}])");
  EXPECT_EQ(MakeDeploymentMetricsDocument(DeploymentMetricsResults{}), "[]");
}

TEST(ComponentsByOS, ComputersAreGroupedByTheirOperatingSystem) {
  ComputerComponentsMap computers;
  const auto row = [](int computer, int property, const char* text, bool failure = false) {
    PropertyResultRow r;
    r.computerID = static_cast<ComputerID>(computer);
    r.propertyID = property;
    r.isFailure = failure;
    r.resultsText = AutoUString<UTF8>(UTF8Ref(std::string_view(text)));
    return r;
  };
  ComponentsDeploymentMetricsCollector::AddComponentRow(computers, row(1, 4, "9.5.1\n"));  // server
  ComponentsDeploymentMetricsCollector::AddComponentRow(computers, row(1, 3, "9.5.1\n"));  // console
  ComponentsDeploymentMetricsCollector::AddComponentRow(computers, row(2, 1, "9.5.1\n"));  // client
  ComponentsDeploymentMetricsCollector::AddComponentRow(computers, row(2, 4, "Not Installed yet\n"));
  ComponentsDeploymentMetricsCollector::AddComponentRow(computers, row(3, 2, "9.5.1\n", true));  // failed: skipped
  ComponentsDeploymentMetricsCollector::AddComponentRow(computers, row(4, 2, "9.5.1\n"));         // relay, no OS
  ComponentsDeploymentMetricsCollector::SetOperatingSystem(computers, row(1, 0, "Linux\n6.1\n"));
  ComponentsDeploymentMetricsCollector::SetOperatingSystem(computers, row(2, 0, " Linux 6.1 "));
  ComponentsDeploymentMetricsCollector::SetOperatingSystem(computers, row(5, 0, "  \n", true));

  const ComponentsDeploymentMetricsCollector collector;
  DeploymentMetricsResults results;
  collector.ReportComponents(computers, results);
  EXPECT_EQ(results.jsonValues.at("components_by_os"),
            R"([{"os":"","components":{"server":0,"relays":1,"clients":0,"consoles":0}},)"
            R"({"os":"Linux 6.1","components":{"server":1,"relays":0,"clients":1,"consoles":1}},)"
            R"({"os":"Unknown","components":{"server":0,"relays":0,"clients":0,"consoles":0}}])");
  EXPECT_EQ(results.texts.at("number_of_consoles"), "1");
}

TEST_F(DeploymentMetricsCollectorTaskTest, WithoutTheComponentVersionsAnalysisNoComponentsAreReported) {
  AddActionSiteWithReservedProperties();
  ComponentsDeploymentMetricsCollector collector;
  DeploymentMetricsResults results;
  collector.CollectInTransaction(*connection_, results);
  EXPECT_TRUE(results.jsonValues.empty());
  EXPECT_TRUE(results.texts.empty());
}

TEST_F(DeploymentMetricsCollectorTaskTest, PeriodFromItsSetting) {
  EXPECT_EQ(GetMetricsCollectionPeriod(), 7);  // absent
  struct Case {
    const char* setting;
    std::int32_t days;
  };
  const Case cases[] = {{"0", 7},   {"1", 1},    {"60", 60}, {"61", 60}, {"1000", 60}, {"4294967295", 60},
                        {"", 7},    {"-3", 7},   {"abc", 7}, {"4294967296", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    SetMetricsSetting("Period", c.setting);
    EXPECT_EQ(GetMetricsCollectionPeriod(), c.days);
  }
}

TEST_F(DeploymentMetricsCollectorTaskTest, AScheduleReplacesThePeriodOnlyWhenItParses) {
  auto* writer = new RecordingLogWriter({"critical"});
  const LoggingThreadScope loggingThread;
  const LogWriterRegistration registration{std::unique_ptr<LogWriter>(writer)};
  struct Case {
    const char* schedule;
    bool rule;
  };
  const Case cases[] = {{"Sun 02:30", true}, {"Sun02:30", true}, {"Sunday 2:30", false}, {"Sun 2", false}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.schedule);
    const std::size_t before = writer->Formatted().size();
    const DeploymentMetricsCollectorTask task(gatherState_, 7, TimesAt(DateTime::NowLocal()),
                                              UTF8Ref(std::string_view(c.schedule)), stop_);
    EXPECT_EQ(task.HasScheduleRule(), c.rule);
    const bool logged = writer->Formatted().size() > before &&
                        writer->Formatted().back().starts_with(
                            "[DeploymentMetricsCollectorTask] cannot setup a valid schedule rule: ");
    EXPECT_EQ(logged, !c.rule && *c.schedule != '\0');
    if (c.rule) {
      EXPECT_EQ(task.SecondsUntilDue(), 60);
    }
  }
}

TEST_F(DeploymentMetricsCollectorTaskTest, TheLastRunIsLoadedOrReplacedByTheSetUpTime) {
  const DateTime setUp = ParseDateTime(UTF8Ref("Tue, 15 Dec 2026 10:00:00 +0000"));
  DeploymentMetricsTimes times = TimesAt(setUp);
  LoadDeploymentMetricsLastRun(times, *connection_);  // absent
  EXPECT_TRUE(times.lastCollection.Equals(setUp));
  EXPECT_EQ(GetAdminField(*connection_, DeplMetricsCollectorLastRunFieldID).ToStdString(),
            "Tue, 15 Dec 2026 10:00:00 +0000");

  SetAdminField(*connection_, DeplMetricsCollectorLastRunFieldID, UTF8Ref("Sat, 12 Dec 2026 10:00:00 +0000"));
  LoadDeploymentMetricsLastRun(times, *connection_);
  EXPECT_EQ(times.lastCollection.DifferenceInSeconds(setUp), -3 * 86400);
  // Three days ago with a period of 7: the first collection four days on.
  DeploymentMetricsCollectorTask task(gatherState_, 7, times, UTF8Ref(""), stop_);
  const std::int64_t expected = times.lastCollection.PlusSeconds(7 * 86400).DifferenceInSeconds(DateTime::NowLocal());
  EXPECT_LE(std::abs(task.SecondsUntilDue() - std::max<std::int64_t>(expected, 0)), 5);

  SetAdminField(*connection_, DeplMetricsCollectorLastRunFieldID, UTF8Ref("not a time"));
  LoadDeploymentMetricsLastRun(times, *connection_);
  EXPECT_TRUE(times.lastCollection.Equals(setUp));
  EXPECT_EQ(GetAdminField(*connection_, DeplMetricsCollectorLastRunFieldID).ToStdString(),
            "Tue, 15 Dec 2026 10:00:00 +0000");
}

TEST_F(DeploymentMetricsCollectorTaskTest, AStopRequestEndsTheWait) {
  DeploymentMetricsCollectorTask task(gatherState_, 7, TimesAt(DateTime::NowLocal()), UTF8Ref(""), stop_);
  stop_.Set();
  EXPECT_FALSE(task.IsDue());
}

}  // namespace
