#include "Shared/Portable/Logging/LogLine.h"

#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Logging/LogNesting.h"
#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "Shared/Portable/Logging/TimingScope.h"
#include "Shared/Portable/Platform/Thread.h"
#include "tests/Shared/Portable/Logging/RecordingLogWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// The process's manager with its logging thread running and a recording
// writer registered; both end with the test.
class ProcessLog : public ::testing::Test {
protected:
  ProcessLog() : writer(new RecordingLogWriter({"debug", "timing", "audit"})), registration(std::unique_ptr<LogWriter>(writer)) {}

  RecordingLogWriter* writer;  // owned by the registration
  LoggingThreadScope loggingThread;
  LogWriterRegistration registration;
};

TEST_F(ProcessLog, LineCollectsStreamedTextAndNumbers) {
  ASSERT_TRUE(IsLogCategoryEnabled("debug"));
  const std::string owned = "owned";
  LogLine("debug") << "text " << std::int32_t(-42) << ' ' << std::uint64_t(18446744073709551615u) << " "
                   << std::int64_t(0) << " " << 2.5 << " " << owned << " " << static_cast<const char*>(nullptr)
                   << "|";
  EXPECT_EQ(writer->Formatted(), Texts{"text -42 18446744073709551615 0 2.5 owned |"});
}

TEST_F(ProcessLog, AuditLineCarriesItsFields) {
  ASSERT_TRUE(IsLogCategoryEnabled("audit"));
  LogLine("audit", 0, 1, "bob", 2, 3, 1, std::nullopt) << "created site " << 7;
  EXPECT_EQ(writer->Formatted(), Texts{"audit|0|1|bob|2|3|1||created site 7"});
}

TEST_F(ProcessLog, LinesAreIndentedTwoBlanksPerNestingLevel) {
  ASSERT_TRUE(IsLogCategoryEnabled("debug"));
  IncrementLogNesting();
  IncrementLogNesting();
  LogLine("debug") << "deep";
  DecrementLogNesting();
  LogLine("debug") << "less";
  DecrementLogNesting();
  LogLine("debug") << "flat";
  EXPECT_EQ(writer->Formatted(), (Texts{"    deep", "  less", "flat"}));
}

TEST_F(ProcessLog, NestedTimingScopesIndentWhatTheyEnclose) {
  ASSERT_TRUE(IsLogCategoryEnabled("timing"));
  {
    const TimingScope a("A");
    {
      const TimingScope b(UTF8Ref("B"));
      if (IsLogCategoryEnabled("debug")) LogLine("debug") << "inner";
    }
  }
  const Texts lines = writer->Formatted();
  ASSERT_EQ(lines.size(), 5u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[0], "Entering A");
  EXPECT_EQ(lines[1], "  Entering B");
  EXPECT_EQ(lines[2], "    inner");
  EXPECT_TRUE(std::regex_match(lines[3], std::regex(R"(  Exiting B \([0-9]+ ms\))"))) << lines[3];
  EXPECT_TRUE(std::regex_match(lines[4], std::regex(R"(Exiting A \([0-9]+ ms\))"))) << lines[4];
  EXPECT_EQ(CurrentLogNesting(), 0u);
}

TEST_F(ProcessLog, TimingScopeIndentsEvenWhenTimingIsNotLogged) {
  writer->SetCategories({"debug"});
  GetLogManager().RebuildCategories();
  ASSERT_TRUE(IsLogCategoryEnabled("debug"));
  ASSERT_FALSE(IsLogCategoryEnabled("timing"));
  {
    const TimingScope scope("quiet");
    LogLine("debug") << "inside";
  }
  EXPECT_EQ(writer->Formatted(), Texts{"  inside"});
}

TEST_F(ProcessLog, LoggingThreadWritesTheLines) {
  ASSERT_TRUE(IsLogCategoryEnabled("debug"));
  LogLine("debug") << "to be written";
  ASSERT_TRUE(writer->WaitUntilWritten(1));
  EXPECT_EQ(writer->Written(), Texts{"to be written"});
}

TEST(LogNesting, EachThreadHasItsOwnDepth) {
  IncrementLogNesting();
  std::uint32_t seen = 1;
  std::uint32_t afterDecrement = 0;
  CallableFunction body([&] {
    seen = CurrentLogNesting();
    DecrementLogNesting();  // unbalanced on purpose: the counter wraps
    afterDecrement = CurrentLogNesting();
  });
  ThreadHandle thread = StartThread(body);
  JoinThread(thread);
  EXPECT_EQ(seen, 0u);
  EXPECT_EQ(afterDecrement, 0xFFFFFFFFu);
  EXPECT_EQ(CurrentLogNesting(), 1u);
  DecrementLogNesting();
  EXPECT_EQ(CurrentLogNesting(), 0u);
}

TEST(LogWriterRegistration, WritesPendingLinesThenDeletesTheWriter) {
  struct Observed {
    Texts written;
    bool deleted = false;
  } observed;
  class ObservedWriter : public LogWriter {
  public:
    explicit ObservedWriter(Observed& o) : observed_(o) {}
    ~ObservedWriter() override { observed_.deleted = true; }
    bool IsCategoryEnabled(UTF8Ref category) override { return category == UTF8Ref("critical"); }
    AutoUString<UTF8> FormatEntry(UTF8Ref, UTF8Ref message) override { return AutoUString<UTF8>(message); }
    void WriteEntries(const LogEntries& entries) override {
      for (const auto& entry : entries) observed_.written.push_back(entry.ToStdString());
    }

  private:
    Observed& observed_;
  };

  // The logging thread outlives the registration, as in a program.
  const LoggingThreadScope loggingThread;
  {
    const LogWriterRegistration registration(std::make_unique<ObservedWriter>(observed));
    ASSERT_TRUE(IsLogCategoryEnabled("critical"));
    LogLine("critical") << "last";
  }
  EXPECT_TRUE(observed.deleted);
  EXPECT_EQ(observed.written, Texts{"last"});
  EXPECT_FALSE(IsLogCategoryEnabled("critical"));
}

}  // namespace
