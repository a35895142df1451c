#include "Shared/Portable/Logging/RotatingLogWriter.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Shared/Portable/Logging/LogFileTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

LogEntries Entries(const std::string& text) { return LogEntries{AutoUString<UTF8>(UTF8Ref(text))}; }

TEST(RotatingLogWriter, FormatsLinesWithCRLFBreaks) {
  TemporaryDirectory directory;
  struct Case {
    std::uint32_t mode;
    bool noLineEnd;
    std::string message;
    std::string expected;
  } cases[] = {
      {RotatingLogWriter::RawLines, false, "a\nb", "a\r\nb\r\n"},
      {RotatingLogWriter::RawLines, false, "a\rb", "a\r\nb\r\n"},
      {RotatingLogWriter::RawLines, false, "a\r\nb", "a\r\nb\r\n"},
      {RotatingLogWriter::RawLines, false, "a\n\rb", "a\r\n\r\nb\r\n"},
      {RotatingLogWriter::RawLines, false, "", "\r\n"},
      {RotatingLogWriter::RawLines, true, "a\r", "a\r\n"},
      {RotatingLogWriter::RawLines, true, "a\n", "a\r\n"},
      {RotatingLogWriter::RawLines, true, "a", "a"},
      {RotatingLogWriter::TimeStampedLines, false, "started\nnow", "<t> -- started\r\nnow\r\n"},
      {RotatingLogWriter::TimeStampedLines, true, "started", "<t> -- started"},
  };
  for (const Case& c : cases) {
    RotatingLogWriter writer(directory.Location("orvtools.log"), 0, c.mode, c.noLineEnd);
    EXPECT_EQ(MaskTimeStamps(writer.FormatEntry("orvtools", c.message).ToStdString()), c.expected)
        << c.mode << " " << c.noLineEnd << " " << c.message;
  }
  RotatingLogWriter unknownMode(directory.Location("orvtools.log"), 0, 2, false);
  EXPECT_THROW(unknownMode.FormatEntry("orvtools", "x"), RequirementFailure);
}

TEST(RotatingLogWriter, TakesOnlyItsCategoriesAndMakesItsDirectories) {
  TemporaryDirectory directory;
  RotatingLogWriter writer(directory.Location("a/b/c/orvtools.log"), 0, RotatingLogWriter::RawLines, false);
  EXPECT_TRUE(std::filesystem::is_directory(directory.Join("a/b/c")));
  EXPECT_FALSE(writer.IsCategoryEnabled("orvtools"));
  writer.AddCategory("orvtools");
  EXPECT_TRUE(writer.IsCategoryEnabled("orvtools"));
  EXPECT_FALSE(writer.IsCategoryEnabled("debug"));
  writer.WriteEntries(Entries("x\r\n"));
  EXPECT_EQ(ReadTestFile(directory.Join("a/b/c/orvtools.log")), "x\r\n");
}

TEST(RotatingLogWriter, RotatesOnlyPastTheLimit) {
  TemporaryDirectory directory;
  const std::string path = directory.Join("orvtools.log");
  RotatingLogWriter writer(directory.Location("orvtools.log"), 10, RotatingLogWriter::RawLines, false);
  writer.WriteEntries(Entries("0123456789"));
  writer.WriteEntries(Entries("a"));  // the file was exactly at the limit
  EXPECT_FALSE(std::filesystem::exists(path + ".0"));
  writer.WriteEntries(Entries("b"));
  EXPECT_EQ(ReadTestFile(path + ".0"), "0123456789a");
  EXPECT_EQ(ReadTestFile(path), "b");
}

TEST(RotatingLogWriter, KeepsTenCopiesNewestFirst) {
  TemporaryDirectory directory;
  const std::string path = directory.Join("orvtools.log");
  RotatingLogWriter writer(directory.Location("orvtools.log"), 1, RotatingLogWriter::RawLines, false);
  for (int batch = 1; batch <= 13; ++batch) writer.WriteEntries(Entries("batch " + std::to_string(batch)));
  EXPECT_EQ(ReadTestFile(path), "batch 13");
  for (int n = 0; n <= 9; ++n)
    EXPECT_EQ(ReadTestFile(path + "." + std::to_string(n)), "batch " + std::to_string(12 - n)) << n;
  EXPECT_FALSE(std::filesystem::exists(path + ".10"));
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory.Path())) ++files;
  EXPECT_EQ(files, 11u);
}

TEST(RotatingLogWriter, LimitZeroNeverRotates) {
  TemporaryDirectory directory;
  RotatingLogWriter writer(directory.Location("orvtools.log"), 0, RotatingLogWriter::RawLines, false);
  for (int batch = 0; batch < 3; ++batch) writer.WriteEntries(Entries(std::string(100, 'x')));
  EXPECT_FALSE(std::filesystem::exists(directory.Join("orvtools.log.0")));
  EXPECT_EQ(ReadTestFile(directory.Join("orvtools.log")).size(), 300u);
}

}  // namespace
