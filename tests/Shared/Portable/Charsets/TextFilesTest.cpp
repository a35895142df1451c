#include "Shared/Portable/Charsets/TextFiles.h"

#include "Shared/Portable/Charsets/CharacterSetResult.h"
#include "Shared/Portable/Charsets/TextEncodings.h"
#include "Shared/Portable/Files/FileIOError.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

class TextFilesTest : public testing::Test {
protected:
  FileLocation File(const std::string& content) {
    WriteTestFile(directory_.Join("file"), content);
    return directory_.Location("file");
  }

  TemporaryDirectory directory_;
};

TEST_F(TextFilesTest, ReadTextFileTakesTheSetFromTheMark) {
  struct Case {
    std::string bytes;
    std::string_view text;
  } cases[] = {
      {""s, ""},
      {"\xEF\xBB\xBF" "caf\xC3\xA9"s, "caf\xC3\xA9"},
      // Not UTF-16LE text beginning with U+0000.
      {"\xFF\xFE\0\0\xE9\0\0\0"s, "\xC3\xA9"},
      {"\0\0\xFE\xFF\0\0\0a"s, "a"},
      {"\xFF\xFEh\0i\0"s, "hi"},
      {"\xFE\xFF"s, ""},
      // Without a mark the default holds, and the first bytes are text.
      {"\xFF\xFF plain"s, "\xFF\xFF plain"},
      {"caf\xC3\xA9\r\n"s, "caf\xC3\xA9\r\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReadTextFile(File(c.bytes), UTF8TextEncoding()).View(), c.text) << testing::PrintToString(c.bytes);
}

TEST_F(TextFilesTest, ReadTextFileReadsOtherDefaultsAndRaisesOnBytesThatAreNoText) {
  EXPECT_EQ(ReadTextFile(File("caf\xE9"), IANANamedTextEncoding(UTF8Ref("windows-1252"))).View(), "caf\xC3\xA9");
  // A truncated UTF-16 character is an illegal sequence, not a substitute.
  EXPECT_THROW(ReadTextFile(File("\xFF\xFE" "a"s), UTF8TextEncoding()), CharacterSetResult);
  EXPECT_THROW(ReadTextFile(directory_.Location("missing"), UTF8TextEncoding()), FileNotFoundError);
}

TEST_F(TextFilesTest, ReadTextFileReadsPastOneChunk) {
  std::string content = "\xFF\xFE"s;
  std::string expected;
  for (int i = 0; i < 5000; ++i) {
    content += "\xE9\0"s;
    expected += "\xC3\xA9";
  }
  EXPECT_EQ(ReadTextFile(File(content), UTF8TextEncoding()).View(), expected);
}

TEST_F(TextFilesTest, FileBytesGoInAndOutUnchanged) {
  std::string bytes;
  for (int i = 0; i < 10000; ++i) bytes += static_cast<char>(i * 7);
  const FileLocation location = directory_.Location("bytes");
  WriteFileBytes(bytes, location);
  EXPECT_EQ(ReadFileBytes(location), bytes);

  // A shorter write replaces the whole content, with no tail of the old one.
  WriteFileBytes(ConstData(std::string_view("short")), location);
  EXPECT_EQ(ReadTestFile(directory_.Join("bytes")), "short");
  WriteFileBytes(AutoUString<UTF8>(UTF8Ref("caf\xC3\xA9")), location);
  EXPECT_EQ(ReadFileBytes(location), "caf\xC3\xA9");
  WriteFileBytes(ConstData(), location);
  EXPECT_EQ(ReadFileBytes(location), "");
}

TEST_F(TextFilesTest, FileErrorsPassThrough) {
  EXPECT_THROW(ReadFileBytes(directory_.Location("missing")), FileNotFoundError);
  EXPECT_THROW(WriteFileBytes("x"s, directory_.Location("no-dir/file")), FileIOError);
}

}  // namespace
