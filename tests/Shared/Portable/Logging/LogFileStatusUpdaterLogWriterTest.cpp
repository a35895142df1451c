#include "Shared/Portable/Logging/LogFileStatusUpdaterLogWriter.h"

#include "Shared/Portable/Logging/LogFileStatusUpdater.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "Shared/Portable/Platform/ThreadName.h"
#include "Shared/Portable/Settings/ConfigurationLocation.h"
#include "tests/Shared/Portable/Logging/LogFileTestSupport.h"
#include "tests/Shared/Portable/Settings/TemporaryHive.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Keeps what it is given to log.
class RecordingStatusUpdater : public StatusUpdater {
public:
  void Log(UTF8Ref text) override { logged.push_back(text.ToStdString()); }
  void SetStatus(UTF8Ref) override {}

  std::vector<std::string> logged;
};

class LogFileStatusUpdaterLogWriterTest : public TemporaryHive {
protected:
  static void SetLogSetting(const std::string& name, const std::optional<std::string>& text) {
    const std::string key = std::string(ClientSettingsKeyPath) + "\\_ORVRelay_Log_" + name;
    if (text)
      StoreValue(key, "value", REG_SZ, TextBytes(*text));
    else
      TryDeleteRegistryKey(HKEY_LOCAL_MACHINE, key);
  }
  // The categories of a fixed list that the writer takes, in the list's order.
  static std::string Taken(LogWriter& writer) {
    std::string taken;
    for (const char* category : {"critical", "debug", "database", "performance", "audit", "audit-ssl", "Debug"})
      if (writer.IsCategoryEnabled(UTF8Ref(std::string_view(category)))) taken += std::string(taken.empty() ? "" : " ") + category;
    return taken;
  }

  RecordingStatusUpdater statusLog_;
};

TEST_F(LogFileStatusUpdaterLogWriterTest, SettingsChooseTheCategories) {
  struct Case {
    std::optional<std::string> verbose;
    std::optional<std::string> enabledLogs;
    const char* taken;
  } cases[] = {
      {std::nullopt, std::nullopt, "critical"},
      {"0", "all", "critical"},
      {"0", "debug", "critical"},
      {"1", std::nullopt, "critical debug database performance audit-ssl Debug"},
      {"1", "", "critical debug database performance audit-ssl Debug"},
      {"1", "debug;database", "critical debug database"},
      {"1", "all;!debug", "critical database performance audit-ssl Debug"},
      {"1", "!debug;debug", "critical debug"},
      {"1", "all;!debug;debug", "critical debug database performance audit-ssl Debug"},
      {"1", "!debug", "critical"},
      {"1", "ALL", "critical"},
      {"1", "all;audit", "critical debug database performance audit-ssl Debug"},
      {"7", "Debug", "critical Debug"},
      {"yes", "all", "critical"},
  };
  for (const Case& c : cases) {
    SetLogSetting("Verbose", c.verbose);
    SetLogSetting("EnabledLogs", c.enabledLogs);
    LogFileStatusUpdaterLogWriter writer(statusLog_, false, true);
    EXPECT_EQ(Taken(writer), c.taken) << c.verbose.value_or("-") << " " << c.enabledLogs.value_or("-");
  }
}

TEST_F(LogFileStatusUpdaterLogWriterTest, FollowsChangedSettings) {
  LogFileStatusUpdaterLogWriter writer(statusLog_, false, true);
  EXPECT_EQ(Taken(writer), "critical");
  SetLogSetting("Verbose", "1");
  SetLogSetting("EnabledLogs", "debug");
  EXPECT_EQ(Taken(writer), "critical debug");
  SetLogSetting("EnabledLogs", std::nullopt);
  EXPECT_EQ(Taken(writer), "critical debug database performance audit-ssl Debug");
}

TEST_F(LogFileStatusUpdaterLogWriterTest, WithoutWatchingOrWhenLoggingEverythingTheSettingsAreNotRead) {
  SetLogSetting("Verbose", "1");
  LogFileStatusUpdaterLogWriter unwatched(statusLog_, false, false);
  EXPECT_EQ(Taken(unwatched), "critical");
  SetLogSetting("Verbose", "0");
  LogFileStatusUpdaterLogWriter everything(statusLog_, true, true);
  EXPECT_EQ(Taken(everything), "critical debug database performance audit-ssl Debug");
}

TEST_F(LogFileStatusUpdaterLogWriterTest, LinesCarryTheThreadAndReachTheStatusLog) {
  LogFileStatusUpdaterLogWriter writer(statusLog_, true, false);
  const std::string thread = CurrentThreadDisplayName().ToStdString();
  const AutoUString<UTF8> plain = writer.FormatEntry("debug", "started");
  const AutoUString<UTF8> audit =
      writer.FormatAuditEntry("audit-ssl", 0, 2, "alice", 1, 2, 3, std::nullopt, "handshake refused");
  EXPECT_EQ(plain.ToStdString(), thread + " - started");
  EXPECT_EQ(audit.ToStdString(), thread + " - handshake refused");
  writer.WriteEntries(LogEntries{plain, audit});
  EXPECT_EQ(statusLog_.logged, (std::vector<std::string>{thread + " - started", thread + " - handshake refused"}));
}

TEST_F(LogFileStatusUpdaterLogWriterTest, MainLogReceivesTheProgramsLines) {
  SetLogSetting("Verbose", "1");
  SetLogSetting("EnabledLogs", "all;!debug");
  const std::string path = directory_.Join("logfile.txt");
  LogFileStatusUpdater mainLog(path, 52'428'800, 10);
  const std::string thread = CurrentThreadDisplayName().ToStdString();
  {
    const LoggingThreadScope loggingThread;
    const LogWriterRegistration registration(std::make_unique<LogFileStatusUpdaterLogWriter>(mainLog, false, true));
    if (IsLogCategoryEnabled("critical")) LogLine("critical") << "starting";
    if (IsLogCategoryEnabled("debug")) LogLine("debug") << "not written";
    if (IsLogCategoryEnabled("database")) LogLine("database") << "connected";
    EXPECT_FALSE(IsLogCategoryEnabled("audit"));
  }
  EXPECT_EQ(MaskTimeStamps(ReadTestFile(path)),
            "<t> - " + thread + " - starting\r\n<t> - " + thread + " - connected\r\n");
}

}  // namespace
