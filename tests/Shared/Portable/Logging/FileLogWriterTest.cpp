#include "Shared/Portable/Logging/FileLogWriter.h"

#include "Shared/Portable/Files/FileIOError.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Shared/Portable/Logging/LogFileTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

LogEntries Entries(std::initializer_list<const char*> texts) {
  LogEntries entries;
  for (const char* text : texts) entries.emplace_back(UTF8Ref(std::string_view(text)));
  return entries;
}

TEST(FileLogWriter, StampsLinesAndAppendsEachBatch) {
  TemporaryDirectory directory;
  // The missing parent is made, one level.
  FileLogWriter writer(directory.Location("logs/server.log"));
  EXPECT_TRUE(std::filesystem::is_directory(directory.Join("logs")));

  writer.AddCategory("debug");
  EXPECT_TRUE(writer.IsCategoryEnabled("debug"));
  EXPECT_FALSE(writer.IsCategoryEnabled("Debug"));
  EXPECT_FALSE(writer.IsCategoryEnabled("critical"));

  const AutoUString<UTF8> line = writer.FormatEntry("debug", "started");
  EXPECT_EQ(MaskTimeStamps(line.ToStdString()), "<t> -- started\r\n");

  writer.WriteEntries(LogEntries{line});
  writer.WriteEntries(Entries({"second\r\n", "third\r\n"}));
  EXPECT_EQ(MaskTimeStamps(ReadTestFile(directory.Join("logs/server.log"))), "<t> -- started\r\nsecond\r\nthird\r\n");
}

TEST(FileLogWriter, FileThatCannotBeOpenedRaises) {
  TemporaryDirectory directory;
  // Two missing levels: only one is made, so the batch fails.
  FileLogWriter writer(directory.Location("a/b/server.log"));
  EXPECT_THROW(writer.WriteEntries(Entries({"x"})), FileIOError);
  EXPECT_FALSE(std::filesystem::exists(directory.Join("a/b/server.log")));
}

}  // namespace
