#include "Shared/Portable/Files/DataAppender.h"
#include "Shared/Portable/Files/DataCounter.h"
#include "Shared/Portable/Files/EmptyDataReader.h"
#include "Shared/Portable/Files/FileReader.h"
#include "Shared/Portable/Files/FileReadingLoop.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Files/PushBackDataReader.h"
#include "Shared/Portable/Files/ReadAll.h"
#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <limits>
#include <string>
#include <vector>

namespace {

std::string ReadString(DataReader& reader, std::size_t length) {
  std::string text(length, '\0');
  reader.Read(MutableData(text.data(), text.size()));
  return text;
}

TEST(PushBackDataReader, PushedBytesComeBackFirstInPushOrder) {
  const std::string source = "source";
  ConstDataReader inner{ConstData(std::string_view(source))};
  PushBackDataReader reader(inner);
  EXPECT_EQ(ReadString(reader, 2), "so");
  reader.PushBack(ConstData(std::string_view("ab")));
  reader.PushBack(ConstData(std::string_view("c")));
  EXPECT_EQ(ReadString(reader, 2), "ab");
  // One held byte, the rest from the source.
  EXPECT_EQ(ReadString(reader, 3), "cur");

  reader.PushBack(ConstData(std::string_view("xy")));
  std::uint8_t buffer[10];
  MutableData some(buffer, sizeof buffer);
  reader.ReadSome(some);
  EXPECT_EQ(ConstData(buffer, some.begin).View(), "xyce");
  EXPECT_FALSE(reader.HasMoreData());
  reader.PushBack(ConstData(std::string_view("z")));
  EXPECT_TRUE(reader.HasMoreData());
  reader.Rewind();
  EXPECT_EQ(reader.HeldBytes(), 0u);
  EXPECT_EQ(ReadAllToString(reader), "source");
}

TEST(PushBackDataReader, HoldsAtMost1024Bytes) {
  ConstDataReader inner{ConstData()};
  PushBackDataReader reader(inner);
  const std::string kilobyte(1024, 'k');
  reader.PushBack(ConstData(std::string_view(kilobyte)));
  EXPECT_THROW(reader.PushBack(ConstData(std::string_view("1"))), PushBackBufferOverflow);
  EXPECT_EQ(reader.HeldBytes(), 1024u);
  reader.Rewind();
  const std::string more(1025, 'm');
  EXPECT_THROW(reader.PushBack(ConstData(std::string_view(more))), PushBackBufferOverflow);
  EXPECT_EQ(reader.HeldBytes(), 0u);
}

TEST(PushBackDataReader, AnExactReadBeyondHeldAndSourceBytesRaises) {
  const std::string source = "abc";
  ConstDataReader inner{ConstData(std::string_view(source))};
  PushBackDataReader reader(inner);
  reader.PushBack(ConstData(std::string_view("1234")));
  EXPECT_THROW(ReadString(reader, 10), NoMoreData);
}

TEST(EmptyDataReader, HasNothingToGive) {
  EmptyDataReader& reader = GetEmptyDataReader();
  EXPECT_EQ(&reader, &GetEmptyDataReader());
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_FALSE(reader.HasMoreData());
  EXPECT_NO_THROW(reader.Read(MutableData()));
  std::uint8_t byte = 0;
  EXPECT_THROW(reader.Read(MutableData(&byte, 1)), NoMoreData);
  EXPECT_EQ(ReadAllToUString(reader).Length(), 0u);
}

TEST(DataCounter, CountsAndSaturatesAtTheLargestValue) {
  DataCounter counter;
  DataReceiver::ReceiveAllPieces(counter, {ConstData(std::string_view("abc")), ConstData(std::string_view("de"))});
  EXPECT_EQ(counter.Count(), 5u);
  EXPECT_FALSE(counter.Overflowed());

  counter.Start();
  counter.Add(std::numeric_limits<std::uint64_t>::max());
  EXPECT_FALSE(counter.Overflowed());
  counter.Receive(ConstData(std::string_view("x")));
  EXPECT_TRUE(counter.Overflowed());
  EXPECT_EQ(counter.Count(), std::numeric_limits<std::uint64_t>::max());
  counter.Start();
  EXPECT_EQ(counter.Count(), 0u);
  EXPECT_FALSE(counter.Overflowed());
}

TEST(DataAppender, JoinsStreamsIntoOneStartedReceiver) {
  std::string joined;
  StringReceiver target(joined);
  target.Start();
  DataAppender appender(target);
  DataReceiver::ReceiveAll(appender, ConstData(std::string_view("one,")));
  DataReceiver::ReceiveAll(appender, ConstData(std::string_view("two")));
  EXPECT_EQ(joined, "one,two");
}

class FileReaders : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.Made());
    for (int i = 0; i < 10000; ++i) content_ += static_cast<char>('a' + i % 26);
    WriteTestFile(dir_.Join("data"), content_);
    path_.Open(dir_.Location("data"));
  }

  TemporaryDirectory dir_;
  std::string content_;
  WindowsPlatform::FileReadingPath path_;
};

TEST_F(FileReaders, CopyRangeToSendsTheStretchAndStopsAtTheEnd) {
  FileReader reader(path_);
  std::string copied;
  StringReceiver receiver(copied);
  reader.CopyRangeTo(100, 5000, receiver);
  EXPECT_EQ(copied, content_.substr(100, 4900));
  reader.CopyRangeTo(9990, 20000, receiver);
  EXPECT_EQ(copied, content_.substr(9990));
}

TEST_F(FileReaders, ReadingLoopDeliversTheStretchInBufferSizedChunks) {
  std::uint8_t buffer[4096];
  std::vector<std::size_t> lengths;
  std::string read;
  for (FileReadingLoop loop(MutableData(buffer, sizeof buffer), path_, 10); loop.HasChunk(); loop.Next()) {
    lengths.push_back(loop.Chunk().Length());
    read += loop.Chunk().View();
  }
  EXPECT_EQ(lengths, (std::vector<std::size_t>{4096, 4096, 1798}));
  EXPECT_EQ(read, content_.substr(10));

  std::size_t chunks = 0;
  for (FileReadingLoop loop(MutableData(buffer, sizeof buffer), path_, 500, 500); loop.HasChunk(); loop.Next())
    ++chunks;
  EXPECT_EQ(chunks, 0u);
}

TEST_F(FileReaders, ReadingLoopOverAFileCutShorterRaises) {
  std::uint8_t buffer[4096];
  FileReadingLoop loop(MutableData(buffer, sizeof buffer), path_, 0);
  ASSERT_EQ(::truncate(dir_.Join("data").c_str(), 5000), 0);
  loop.Next();
  EXPECT_EQ(loop.Chunk().Length(), 904u);
  EXPECT_THROW(loop.Next(), FileReadingLoopEndOfFileError);
}

TEST_F(FileReaders, ReadingLoopOverAnEmptyFileDeliversNothing) {
  WriteTestFile(dir_.Join("empty"), "");
  WindowsPlatform::FileReadingPath empty(dir_.Location("empty"));
  std::uint8_t buffer[16];
  FileReadingLoop loop(MutableData(buffer, sizeof buffer), empty, 0);
  EXPECT_FALSE(loop.HasChunk());
}

}  // namespace
