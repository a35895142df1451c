#include "Shared/Portable/Files/FileReader.h"

#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

namespace {

using WindowsPlatform::FileReadingPath;

std::string Pattern(std::size_t length) {
  std::string bytes(length, '\0');
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(i * 31 + 7);
  return bytes;
}

std::string ReadSomeInto(DataReader& reader, std::size_t length) {
  std::string out(length, '\0');
  MutableData range(out.data(), out.size());
  reader.ReadSome(range);
  out.resize(length - range.Length());
  return out;
}

class FileReaderTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(dir.Made()); }
  TemporaryDirectory dir;
};

TEST_F(FileReaderTest, ReadsInChunksThenRaisesNoMoreDataAtTheEnd) {
  const std::string content = Pattern(10000);
  WriteTestFile(dir.Join("data"), content);
  FileReadingPath path(dir.Location("data"));
  FileReader reader(path);
  EXPECT_EQ(reader.Size(), 10000u);

  std::string chunk(4096, '\0');
  std::string read;
  for (int i = 0; i < 2; ++i) {
    reader.Read(MutableData(chunk.data(), chunk.size()));
    read += chunk;
  }
  EXPECT_TRUE(reader.HasMoreData());
  EXPECT_THROW(reader.Read(MutableData(chunk.data(), chunk.size())), NoMoreData);
  EXPECT_TRUE(reader.AtEnd()) << "the bytes that were there were read before the failure";
  read += chunk.substr(0, 10000 - 8192);
  EXPECT_EQ(read, content);
  EXPECT_EQ(ReadSomeInto(reader, 10), "");
  EXPECT_NO_THROW(reader.Read(MutableData()));

  std::string copied;
  StringReceiver receiver(copied);
  reader.Rewind();
  DataReader::CopyTo(reader, receiver);
  EXPECT_EQ(copied, content);
}

TEST_F(FileReaderTest, StartsAtItsOffsetAndRewindsToTheStartOfTheFile) {
  const std::string content = Pattern(300);
  WriteTestFile(dir.Join("data"), content);
  FileReadingPath path(dir.Location("data"));
  FileReader reader(path, 100);
  EXPECT_EQ(ReadSomeInto(reader, 50), content.substr(100, 50));
  // A second reader on the same path keeps its own position.
  FileReader other(path, 10);
  EXPECT_EQ(ReadSomeInto(other, 5), content.substr(10, 5));
  EXPECT_EQ(ReadSomeInto(reader, 50), content.substr(150, 50));
  reader.Rewind();
  EXPECT_EQ(ReadSomeInto(reader, 20), content.substr(0, 20));
}

TEST_F(FileReaderTest, KeepsToTheSizeItWasMadeWith) {
  WriteTestFile(dir.Join("grows"), "12345");
  FileReadingPath grows(dir.Location("grows"));
  FileReader growing(grows);
  WriteTestFile(dir.Join("grows"), "1234567890");
  EXPECT_EQ(ReadSomeInto(growing, 100), "12345");
  EXPECT_TRUE(growing.AtEnd());

  WriteTestFile(dir.Join("shrinks"), "1234567890");
  FileReadingPath shrinks(dir.Location("shrinks"));
  FileReader shrinking(shrinks);
  ASSERT_EQ(::truncate(dir.Join("shrinks").c_str(), 4), 0);
  std::string copied;
  StringReceiver receiver(copied);
  DataReader::CopyTo(shrinking, receiver);  // must end, not spin on a reader that never ends
  EXPECT_EQ(copied, "1234");
  EXPECT_TRUE(shrinking.AtEnd());
}

}  // namespace
