#include "Shared/Portable/Logging/LogFileStatusUpdater.h"

#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Shared/Portable/Logging/LogFileTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

// Every line of these tests is 100 bytes: a 31-byte stamp, " - ", the text
// and CR LF, so a limit of 1,000 bytes rolls over after ten lines.
std::string Text(int n) {
  std::string text = "line " + std::to_string(n);
  text.resize(64, '.');
  return text;
}

std::string Lines(int first, int last) {
  std::string lines;
  for (int n = first; n <= last; ++n) lines += "<t> - " + Text(n) + "\r\n";
  return lines;
}

class LogFileStatusUpdaterTest : public ::testing::Test {
protected:
  std::string Path() const { return directory_.Join("logfile.txt"); }
  std::string Slot(int n) const { return Path() + "_" + std::to_string(n); }
  std::string Read(const std::string& path) const { return MaskTimeStamps(ReadTestFile(path)); }
  static void LogLines(LogFileStatusUpdater& log, int first, int last) {
    for (int n = first; n <= last; ++n) log.Log(Text(n));
  }
  void SetWriteTime(const std::string& path, int hoursAgo) const {
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(hoursAgo));
  }

  TemporaryDirectory directory_;
};

TEST_F(LogFileStatusUpdaterTest, WritesStampedLinesAfterWhatTheFileHeld) {
  WriteTestFile(Path(), "earlier\r\n");
  LogFileStatusUpdater log(Path(), 0, 10);
  log.Log("one");
  log.SetStatus("busy");
  log.Log("two\r\nlines");
  EXPECT_FALSE(log.IsCancelled());
  EXPECT_EQ(Read(Path()), "earlier\r\n<t> - one\r\nSTATUS:<t> - busy\r\n<t> - two\r\nlines\r\n");
}

TEST_F(LogFileStatusUpdaterTest, RollsOverThroughItsSlotsInTurn) {
  LogFileStatusUpdater log(Path(), 1000, 3);
  LogLines(log, 1, 9);
  EXPECT_FALSE(std::filesystem::exists(Slot(0)));
  LogLines(log, 10, 10);
  EXPECT_EQ(Read(Slot(0)), Lines(1, 10));
  EXPECT_EQ(Read(Path()), "");
  LogLines(log, 11, 45);
  EXPECT_EQ(Read(Slot(1)), Lines(11, 20));
  EXPECT_EQ(Read(Slot(2)), Lines(21, 30));
  EXPECT_EQ(Read(Slot(0)), Lines(31, 40));
  EXPECT_EQ(Read(Path()), Lines(41, 45));
  EXPECT_FALSE(std::filesystem::exists(Slot(3)));
}

TEST_F(LogFileStatusUpdaterTest, CountsTheBytesTheFileHeldWhenOpened) {
  WriteTestFile(Path(), std::string(950, 'x'));
  LogFileStatusUpdater log(Path(), 1000, 3);
  LogLines(log, 1, 1);
  EXPECT_EQ(ReadTestFile(Slot(0)).size(), 1050u);
  EXPECT_EQ(Read(Path()), "");
}

TEST_F(LogFileStatusUpdaterTest, RestartTakesTheFirstFreeSlotAfterTheEarlierRun) {
  WriteTestFile(Slot(0), "old 0");
  WriteTestFile(Slot(1), "old 1");
  LogFileStatusUpdater log(Path(), 1000, 3);
  LogLines(log, 1, 20);
  EXPECT_EQ(Read(Slot(2)), Lines(1, 10));
  EXPECT_EQ(Read(Slot(0)), Lines(11, 20));
  EXPECT_EQ(Read(Slot(1)), "old 1");
}

TEST_F(LogFileStatusUpdaterTest, RestartWithEverySlotTakenReplacesTheOldest) {
  WriteTestFile(Slot(0), "old 0");
  WriteTestFile(Slot(1), "old 1");
  WriteTestFile(Slot(2), "old 2");
  SetWriteTime(Slot(0), 1);
  SetWriteTime(Slot(1), 3);
  SetWriteTime(Slot(2), 2);
  LogFileStatusUpdater log(Path(), 1000, 3);
  LogLines(log, 1, 20);
  EXPECT_EQ(Read(Slot(1)), Lines(1, 10));
  EXPECT_EQ(Read(Slot(2)), Lines(11, 20));
  EXPECT_EQ(Read(Slot(0)), "old 0");
}

TEST_F(LogFileStatusUpdaterTest, LimitZeroNeverRollsOver) {
  LogFileStatusUpdater log(Path(), 0, 3);
  LogLines(log, 1, 30);
  EXPECT_FALSE(std::filesystem::exists(Slot(0)));
  EXPECT_EQ(Read(Path()), Lines(1, 30));
  // A limit set later applies from the next line.
  log.SetSizeLimit(1000);
  LogLines(log, 31, 31);
  EXPECT_EQ(Read(Slot(0)), Lines(1, 31));
}

TEST_F(LogFileStatusUpdaterTest, WithoutAFileLinesGoToStandardError) {
  for (const std::string& path : {std::string(), directory_.Join("missing/logfile.txt")}) {
    LogFileStatusUpdater log(path, 1000, 3);
    ::testing::internal::CaptureStderr();
    log.Log("one");
    log.SetStatus("busy");
    EXPECT_EQ(MaskTimeStamps(::testing::internal::GetCapturedStderr()), "<t> - one\r\nSTATUS:<t> - busy\r\n") << path;
  }
}

TEST_F(LogFileStatusUpdaterTest, SetPathMovesToAnotherFile) {
  LogFileStatusUpdater log(Path(), 0, 3);
  log.Log("first");
  log.SetPath(directory_.Join("other.txt"));
  log.Log("second");
  EXPECT_EQ(Read(Path()), "<t> - first\r\n");
  EXPECT_EQ(Read(directory_.Join("other.txt")), "<t> - second\r\n");
}

TEST_F(LogFileStatusUpdaterTest, LinesOfSeveralThreadsStayWhole) {
  constexpr int threads = 8;
  constexpr int linesPerThread = 200;
  {
    LogFileStatusUpdater log(Path(), 10'000, 50);
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t)
      writers.emplace_back([&log, t] {
        for (int n = 0; n < linesPerThread; ++n) log.Log(Text(t * 1000 + n));
      });
    for (auto& writer : writers) writer.join();
  }
  std::size_t lines = 0;
  for (const auto& entry : std::filesystem::directory_iterator(directory_.Path())) {
    const std::string text = Read(entry.path().string());
    EXPECT_LE(text.size(), 10'000u) << entry.path();
    for (const std::string& line : SplitCRLFLines(text)) {
      EXPECT_TRUE(line.starts_with("<t> - line ") && line.size() == 70) << line;
      ++lines;
    }
  }
  EXPECT_EQ(lines, std::size_t{threads * linesPerThread});
}

}  // namespace
