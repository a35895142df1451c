#include "Shared/Portable/Lines/TextFileLineReader.h"

#include "Shared/Portable/Charsets/TextEncodings.h"
#include "Shared/Portable/Files/FileIOError.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TextFileLineReaderTest : public testing::Test {
protected:
  // The system set becomes the configured legacy code page, windows-1252.
  void SetUp() override { SetDeploymentTextEncodings(UTF8Ref("windows-1252")); }

  std::vector<std::string> Lines(const std::string& content) {
    WriteTestFile(directory_.Join("text"), content);
    std::vector<std::string> lines;
    for (TextFileLineReader reader(directory_.Location("text")); reader.HasLine(); reader.Advance())
      lines.push_back(reader.Line().ToStdString());
    return lines;
  }

  TemporaryDirectory directory_;
};

TEST_F(TextFileLineReaderTest, ReadsEachLineWithoutItsBreak) {
  using Lines_ = std::vector<std::string>;
  EXPECT_EQ(Lines(""), Lines_{});
  EXPECT_EQ(Lines("one"), Lines_{"one"});
  EXPECT_EQ(Lines("one\n"), Lines_{"one"});
  EXPECT_EQ(Lines("one\r\ntwo\n\nfour\r"), (Lines_{"one", "two", "", "four"}));
  EXPECT_EQ(Lines("\n"), Lines_{""});
}

TEST_F(TextFileLineReaderTest, ReadsTheSystemSetUnlessAMarkNamesAnother) {
  using Lines_ = std::vector<std::string>;
  EXPECT_EQ(Lines("caf\xE9\nx"), (Lines_{"caf\xC3\xA9", "x"}));
  EXPECT_EQ(Lines("\xEF\xBB\xBF" "caf\xC3\xA9\n"), Lines_{"caf\xC3\xA9"});
  EXPECT_EQ(Lines(std::string("\xFE\xFF\0h\0\xE9\0\r\0\n\0z", 12)), (Lines_{"h\xC3\xA9", "z"}));
  // A mark alone is an empty file.
  EXPECT_EQ(Lines("\xFF\xFE"), Lines_{});
}

TEST_F(TextFileLineReaderTest, JoinsLinesLongerThanItsBuffer) {
  const std::string first(9000, 'a');
  std::string second;
  while (second.size() < 5000) second += "\xE2\x82\xAC-";  // 3-byte characters across the buffer's edges
  const std::vector<std::string> lines = Lines("\xEF\xBB\xBF" + first + "\r\n" + second + "\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], first);
  EXPECT_EQ(lines[1], second);
}

TEST_F(TextFileLineReaderTest, FileErrorsPassThrough) {
  EXPECT_THROW(TextFileLineReader(directory_.Location("missing")), FileNotFoundError);
}

}  // namespace
