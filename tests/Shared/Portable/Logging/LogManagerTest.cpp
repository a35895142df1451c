#include "Shared/Portable/Logging/LogManager.h"

#include "tests/Shared/Portable/Logging/RecordingLogWriter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// A manager whose thread never flushes on its own during a test, so that what
// stays pending is known; its own flushes, removals and stop write.
constexpr std::int64_t OneHour = 3'600'000'000;

class RunningLogManager : public ::testing::Test {
protected:
  RunningLogManager() { manager.StartLoggingThread(); }
  ~RunningLogManager() override { manager.StopLoggingThread(); }

  LogManager manager{OneHour};
};

TEST(LogManager, NothingIsEnabledWhileNoLoggingThreadRuns) {
  LogManager manager(OneHour);
  RecordingLogWriter writer({"debug"});
  manager.AddWriter(writer);
  EXPECT_FALSE(manager.IsLogCategoryEnabled("debug"));
  manager.StartLoggingThread();
  EXPECT_TRUE(manager.IsLogCategoryEnabled("debug"));
  EXPECT_FALSE(manager.IsLogCategoryEnabled("critical"));
  manager.StopLoggingThread();
  EXPECT_FALSE(manager.IsLogCategoryEnabled("debug"));
  manager.StartLoggingThread();
  EXPECT_TRUE(manager.IsLogCategoryEnabled("debug"));
  manager.StopLoggingThread();
  manager.RemoveWriter(writer);
}

TEST(LogManager, ProcessManagerStartsStopped) {
  EXPECT_FALSE(IsLogCategoryEnabled("critical"));
  EXPECT_FALSE(IsLogCategoryEnabled("debug"));
}

TEST_F(RunningLogManager, CategoryAskedForTheFirstTimeReachesItsWritersAtOnce) {
  RecordingLogWriter writer({"debug"});
  manager.AddWriter(writer);
  ASSERT_TRUE(manager.IsLogCategoryEnabled("debug"));
  manager.LogEntry("debug", "first");
  EXPECT_EQ(writer.Formatted(), Texts{"first"});

  // A writer added later is asked about the categories already known.
  RecordingLogWriter later({"debug"});
  manager.AddWriter(later);
  manager.LogEntry("debug", "second");
  EXPECT_EQ(writer.Formatted(), (Texts{"first", "second"}));
  EXPECT_EQ(later.Formatted(), Texts{"second"});
  manager.RemoveWriter(later);
  manager.RemoveWriter(writer);
}

TEST_F(RunningLogManager, LineInACategoryNeverAskedForReachesNoWriter) {
  RecordingLogWriter writer({"debug"});
  manager.AddWriter(writer);
  manager.LogEntry("debug", "unasked");
  manager.Flush();
  EXPECT_TRUE(writer.Formatted().empty());
  EXPECT_TRUE(writer.Written().empty());
  manager.RemoveWriter(writer);
}

TEST_F(RunningLogManager, LinesWaitForTheFlushAndGoOnlyToWritersThatTakeTheCategory) {
  RecordingLogWriter debug({"debug"});
  RecordingLogWriter both({"debug", "critical"});
  manager.AddWriter(debug);
  manager.AddWriter(both);
  manager.IsLogCategoryEnabled("debug");
  manager.IsLogCategoryEnabled("critical");
  manager.LogEntry("debug", "one");
  manager.LogEntry("critical", "two");
  manager.LogEntry("debug", "three");
  EXPECT_TRUE(debug.Written().empty());
  manager.Flush();
  EXPECT_EQ(debug.Written(), (Texts{"one", "three"}));
  EXPECT_EQ(both.Written(), (Texts{"one", "two", "three"}));
  manager.Flush();  // nothing is written twice
  EXPECT_EQ(debug.Written().size(), 2u);
  EXPECT_EQ(debug.WritingThreads().size(), 1u);
  manager.RemoveWriter(both);
  manager.RemoveWriter(debug);
}

TEST_F(RunningLogManager, RemovingAWriterWritesItsPendingLinesFirst) {
  RecordingLogWriter leaving({"debug"});
  RecordingLogWriter staying({"debug"});
  manager.AddWriter(leaving);
  manager.AddWriter(staying);
  manager.IsLogCategoryEnabled("debug");
  manager.LogEntry("debug", "pending");
  manager.RemoveWriter(leaving);
  EXPECT_EQ(leaving.Written(), Texts{"pending"});
  EXPECT_TRUE(staying.Written().empty());

  manager.LogEntry("debug", "after");
  manager.Flush();
  EXPECT_EQ(leaving.Formatted(), Texts{"pending"});
  EXPECT_EQ(leaving.Written(), Texts{"pending"});
  EXPECT_EQ(staying.Written(), (Texts{"pending", "after"}));
  manager.RemoveWriter(staying);
}

TEST_F(RunningLogManager, AWriterThatFailsLosesItsBatchOnly) {
  RecordingLogWriter failing({"debug"});
  RecordingLogWriter working({"debug"});
  manager.AddWriter(failing);
  manager.AddWriter(working);
  manager.IsLogCategoryEnabled("debug");
  failing.FailWrites(true);
  manager.LogEntry("debug", "lost");
  EXPECT_NO_THROW(manager.Flush());
  EXPECT_EQ(working.Written(), Texts{"lost"});

  failing.FailWrites(false);
  manager.LogEntry("debug", "kept");
  manager.Flush();
  EXPECT_EQ(failing.Written(), Texts{"kept"});

  failing.FailWrites(true);
  manager.LogEntry("debug", "lost on removal");
  EXPECT_NO_THROW(manager.RemoveWriter(failing));
  manager.RemoveWriter(working);
}

TEST_F(RunningLogManager, RebuildFollowsTheWritersChoiceOfCategories) {
  RecordingLogWriter writer({});
  manager.AddWriter(writer);
  EXPECT_FALSE(manager.IsLogCategoryEnabled("database"));
  writer.SetCategories({"database"});
  EXPECT_FALSE(manager.IsLogCategoryEnabled("database"));  // the table holds until rebuilt
  manager.RebuildCategories();
  EXPECT_TRUE(manager.IsLogCategoryEnabled("database"));
  writer.SetCategories({});
  manager.RebuildCategories();
  EXPECT_FALSE(manager.IsLogCategoryEnabled("database"));
  manager.RemoveWriter(writer);
}

TEST_F(RunningLogManager, AuditLinesUseTheAuditFormat) {
  RecordingLogWriter writer({"audit"});
  manager.AddWriter(writer);
  manager.IsLogCategoryEnabled("audit");
  IPAddress client;
  client.isValid = true;
  const std::uint8_t v4[] = {192, 0, 2, 7};
  std::copy(std::begin(v4), std::end(v4), client.address + 12);
  manager.LogAuditEntry("audit", 0, 2, "alice", 1, 5, 0, client, "logged in");
  EXPECT_EQ(writer.Formatted(), Texts{"audit|0|2|alice|1|5|0|192.0.2.7|logged in"});
  manager.RemoveWriter(writer);
}

TEST(LogWriter, BaseAuditFormatIsAPlaceholder) {
  class PlainWriter : public LogWriter {
  public:
    bool IsCategoryEnabled(UTF8Ref) override { return true; }
    AutoUString<UTF8> FormatEntry(UTF8Ref, UTF8Ref message) override { return AutoUString<UTF8>(message); }
    void WriteEntries(const LogEntries&) override {}
  } writer;
  EXPECT_EQ(writer.FormatAuditEntry("audit", 0, 2, "alice", 1, 5, 0, std::nullopt, "text").ToStdString(),
            "Not implemented ... ");
}

TEST(LogManager, StoppingMakesALastFlushOnTheLoggingThread) {
  LogManager manager(OneHour);
  RecordingLogWriter writer({"debug"});
  manager.AddWriter(writer);
  manager.StartLoggingThread();
  manager.StartLoggingThread();  // already running: changes nothing
  manager.IsLogCategoryEnabled("debug");
  manager.LogEntry("debug", "last words");
  manager.StopLoggingThread();
  EXPECT_EQ(writer.Written(), Texts{"last words"});
  ASSERT_EQ(writer.WritingThreads().size(), 1u);
  EXPECT_EQ(writer.WritingThreads()[0].rfind("Logging (", 0), 0u) << writer.WritingThreads()[0];
  manager.RemoveWriter(writer);
}

TEST(LogManager, LoggingThreadFlushesAboutOnceASecond) {
  LogManager manager;
  RecordingLogWriter writer({"debug"});
  manager.AddWriter(writer);
  manager.StartLoggingThread();
  ASSERT_TRUE(manager.IsLogCategoryEnabled("debug"));
  manager.LogEntry("debug", "flushed");
  EXPECT_TRUE(writer.WaitUntilWritten(1));
  EXPECT_EQ(writer.Written(), Texts{"flushed"});

  // The periodic rebuild follows a writer that starts taking a category.
  EXPECT_FALSE(manager.IsLogCategoryEnabled("performance"));
  writer.SetCategories({"debug", "performance"});
  bool enabled = false;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!(enabled = manager.IsLogCategoryEnabled("performance")) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(enabled);
  manager.StopLoggingThread();
  manager.RemoveWriter(writer);
}

}  // namespace
