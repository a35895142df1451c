#include "Shared/Portable/Archives/CompressFile.h"
#include "Shared/Portable/Archives/CompressedFileFormat.h"
#include "Shared/Portable/Archives/CompressedFileReader.h"
#include "Shared/Portable/Archives/CompressedFileWriter.h"
#include "Shared/Portable/Archives/CompressionRemover.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Zlib/ZlibFilter.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Shared/Portable/Pipeline/RecordingReceiver.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

ConstData AsData(const std::string& bytes) { return ConstData(bytes.data(), bytes.size()); }

std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (const int value : values) bytes.push_back(static_cast<char>(value));
  return bytes;
}

const std::string CompressedHead = Bytes({'#', '#', 'S', 'C', '0', '0', '1', 0});
const std::string StoredHead = Bytes({'#', '#', 'S', 'N', '0', '0', '1', 0});

// Content that does not shrink much, so the body is about as long as it.
std::string RandomContent(std::size_t length, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::string content(length, '\0');
  for (char& c : content) c = static_cast<char>('a' + random() % 26);
  return content;
}

// The framed form of the content, written into memory.
std::string Framed(FramedFileWriter& writer, const std::string& content) {
  std::string output;
  StringReceiver receiver(output);
  writer.SetTarget(&receiver);
  DataReceiver::ReceiveAll(writer, AsData(content));
  return output;
}

std::string Compressed(const std::string& content) {
  CompressedFileWriter writer;
  return Framed(writer, content);
}

class CompressedFileTest : public ::testing::Test {
protected:
  std::string WriteFile(FramedFileWriter& writer, const std::string& content, const std::string& name = "framed") {
    WindowsPlatform::FileWritingPath path;
    path.CreateAlways(directory_.Location(name));
    writer.Open(path);
    DataReceiver::ReceiveAll(writer, AsData(content));
    path.Close();
    return ReadTestFile(directory_.Join(name));
  }

  TemporaryDirectory directory_;
};

TEST_F(CompressedFileTest, EmptyContentIsTheHeadAndAnEmptyZlibStream) {
  CompressedFileWriter writer;
  const std::string expected = CompressedHead + Bytes({0, 0, 0, 0, 0x78, 0x9C, 0x03, 0, 0, 0, 0, 0x01});
  EXPECT_EQ(WriteFile(writer, ""), expected);
  EXPECT_EQ(Compressed(""), expected);
}

TEST_F(CompressedFileTest, FileGetsTheCheckValueAndMemoryKeepsZeros) {
  const std::string content = "123456789";
  const std::string checkValue = Bytes({0xFC, 0x89, 0x19, 0x18});
  const std::string zeros(4, '\0');

  CompressedFileWriter compressed;
  const std::string compressedFile = WriteFile(compressed, content);
  EXPECT_EQ(compressedFile.substr(0, 12), CompressedHead + checkValue);
  EXPECT_EQ(Framed(compressed, content).substr(0, 12), CompressedHead + zeros);
  // Only the check value differs between the two.
  EXPECT_EQ(Framed(compressed, content).substr(12), compressedFile.substr(12));

  UncompressedFileWriter stored;
  EXPECT_EQ(WriteFile(stored, content), StoredHead + checkValue + content);
  EXPECT_EQ(Framed(stored, content), StoredHead + zeros + content);
}

TEST_F(CompressedFileTest, WriterCanWriteOneFileAfterAnother) {
  CompressedFileWriter writer;
  const std::string first = RandomContent(5000, 1);
  const std::string second = RandomContent(3000, 2);
  WriteFile(writer, first, "first");
  const std::string secondFile = WriteFile(writer, second, "second");
  EXPECT_EQ(secondFile, WriteFile(*std::make_unique<CompressedFileWriter>(), second, "again"));
}

TEST(CompressedFileReader, ReadsWhatTheWriterWrote) {
  for (const std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{1024}, std::size_t{100000}}) {
    const std::string content = RandomContent(length, static_cast<std::uint32_t>(length));
    const std::string framed = Compressed(content);
    ConstDataReader source(AsData(framed));
    CompressedFileReader reader;
    reader.Open(source);
    std::string read;
    std::vector<std::uint8_t> buffer(777);
    while (reader.HasMoreData()) {
      MutableData free(buffer.data(), buffer.size());
      reader.ReadSome(free);
      read.append(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(free.begin - buffer.data()));
    }
    EXPECT_EQ(read, content) << length;
  }
}

TEST(CompressedFileReader, RewindReadsTheContentAgain) {
  const std::string content = RandomContent(5000, 3);
  const std::string framed = Compressed(content);
  ConstDataReader source(AsData(framed));
  CompressedFileReader reader;
  reader.Open(source);
  std::string first(content.size(), '\0');
  reader.Read(MutableData(first.data(), first.size()));
  EXPECT_TRUE(reader.AtEnd());
  reader.Rewind();
  std::string second(content.size(), '\0');
  reader.Read(MutableData(second.data(), second.size()));
  EXPECT_EQ(first, content);
  EXPECT_EQ(second, content);
}

struct RefusedHeadCase {
  const char* name;
  std::string data;
  bool tooShort;
};

class CompressedFileReaderHeadTest : public ::testing::TestWithParam<RefusedHeadCase> {};

TEST_P(CompressedFileReaderHeadTest, IsRefused) {
  ConstDataReader source(AsData(GetParam().data));
  CompressedFileReader reader;
  if (GetParam().tooShort)
    EXPECT_THROW(reader.Open(source), NoMoreData);
  else
    EXPECT_THROW(reader.Open(source), FileStartingBytesNotRecognized);
}

INSTANTIATE_TEST_SUITE_P(Heads, CompressedFileReaderHeadTest,
                         ::testing::Values(RefusedHeadCase{"Stored", StoredHead + "\0\0\0\0content", false},
                                           RefusedHeadCase{"Plain", "just some plain text", false},
                                           RefusedHeadCase{"ElevenBytes", CompressedHead + "abc", true},
                                           RefusedHeadCase{"Empty", "", true}),
                         [](const ::testing::TestParamInfo<RefusedHeadCase>& param) {
                           return std::string(param.param.name);
                         });

TEST(CompressedFileReader, CutOffStreamRaisesZlibError) {
  const std::string framed = Compressed(RandomContent(20000, 4));
  const std::string cut = framed.substr(0, framed.size() / 2);
  ConstDataReader source(AsData(cut));
  CompressedFileReader reader;
  std::string read(20000, '\0');
  EXPECT_THROW(
      {
        reader.Open(source);
        reader.Read(MutableData(read.data(), read.size()));
      },
      ZlibError);
}

struct LimitCase {
  std::uint64_t limit;
  // How many 4096-byte reads succeed before the limit stops the reader; -1
  // when the whole content is read.
  int successfulReads;
};

class UntrustedByteLimitTest : public ::testing::TestWithParam<LimitCase> {};

// The head and the first look-ahead block count from the start; every read
// counts what it inflated and the look-ahead refilled after it.
TEST_P(UntrustedByteLimitTest, StopsTheReaderAtTheNextReadSome) {
  const std::string framed = Compressed(std::string(10000, 'z'));
  ConstDataReader source(AsData(framed));
  CompressedFileReader reader;
  reader.SetUntrustedByteLimit(GetParam().limit);
  reader.Open(source);
  std::uint8_t buffer[4096];
  std::size_t total = 0;
  for (int reads = 0; reader.HasMoreData(); ++reads) {
    MutableData free(buffer, sizeof buffer);
    if (reads == GetParam().successfulReads) {
      EXPECT_THROW(reader.ReadSome(free), UntrustedByteLimitExceeded);
      return;
    }
    reader.ReadSome(free);
    total += static_cast<std::size_t>(free.begin - buffer);
  }
  EXPECT_EQ(GetParam().successfulReads, -1);
  EXPECT_EQ(total, 10000u);
}

INSTANTIATE_TEST_SUITE_P(Limits, UntrustedByteLimitTest,
                         ::testing::Values(LimitCase{100, 0}, LimitCase{2000, 1}, LimitCase{0, -1},
                                           LimitCase{20000, -1}));

TEST(CompressionRemover, GivesTheSameOutputFedBytewiseOrWhole) {
  const std::string content = RandomContent(30000, 5);
  for (const std::string& stream : {Compressed(content), Framed(*std::make_unique<UncompressedFileWriter>(), content),
                                    content}) {
    std::string whole;
    StringReceiver wholeReceiver(whole);
    CompressionRemover wholeRemover(wholeReceiver);
    DataReceiver::ReceiveAll(wholeRemover, AsData(stream));

    std::string bytewise;
    StringReceiver bytewiseReceiver(bytewise);
    CompressionRemover bytewiseRemover(bytewiseReceiver);
    bytewiseRemover.Start();
    for (const char& byte : stream) bytewiseRemover.Receive(ConstData(&byte, 1));
    bytewiseRemover.End();

    EXPECT_EQ(bytewise, whole);
    // Only the compressed form loses its framing.
    EXPECT_EQ(whole, stream.starts_with(CompressedHead) ? content : stream);
  }
}

TEST(CompressionRemover, ShortStreamsPassInOnePiece) {
  struct ShortCase {
    std::string stream;
    std::vector<std::string> calls;
  };
  for (const ShortCase& c : {ShortCase{"12345", {"S", "R:12345", "E"}}, ShortCase{"", {"S", "R:", "E"}},
                             ShortCase{CompressedHead, {"S", "R:" + CompressedHead, "E"}}}) {
    RecordingReceiver next;
    CompressionRemover remover(next);
    remover.Start();
    for (const char& byte : c.stream) remover.Receive(ConstData(&byte, 1));
    EXPECT_TRUE(next.calls.empty());
    remover.End();
    EXPECT_EQ(next.calls, c.calls);
  }
}

TEST(CompressionRemover, ServesOneStreamAfterAnother) {
  std::string output;
  StringReceiver receiver(output);
  CompressionRemover remover(receiver);
  DataReceiver::ReceiveAll(remover, AsData(Compressed("first")));
  EXPECT_EQ(output, "first");
  DataReceiver::ReceiveAll(remover, AsData(std::string("plain text, no framing")));
  EXPECT_EQ(output, "plain text, no framing");
  DataReceiver::ReceiveAll(remover, AsData(Compressed("third")));
  EXPECT_EQ(output, "third");
}

TEST(CompressionRemover, CutOffStreamRaisesZlibError) {
  const std::string framed = Compressed(RandomContent(20000, 6));
  std::string output;
  StringReceiver receiver(output);
  CompressionRemover remover(receiver);
  remover.Start();
  remover.Receive(AsData(framed.substr(0, framed.size() - 10)));
  EXPECT_THROW(remover.End(), ZlibError);
}

TEST_F(CompressedFileTest, DecompressFileInvertsCompressFile) {
  const std::string content = RandomContent(70000, 7);
  WriteTestFile(directory_.Join("plain"), content);
  CompressFile(directory_.Location("plain"), directory_.Location("framed"));
  const std::string framed = ReadTestFile(directory_.Join("framed"));
  EXPECT_EQ(framed.substr(0, 8), CompressedHead);
  ChecksumReceiver checksum;
  DataReceiver::ReceiveAll(checksum, AsData(content));
  const std::uint32_t value = checksum.CheckValue();
  EXPECT_EQ(framed.substr(8, 4), Bytes({static_cast<int>(value >> 24), static_cast<int>((value >> 16) & 0xFF),
                                        static_cast<int>((value >> 8) & 0xFF), static_cast<int>(value & 0xFF)}));

  DecompressFile(directory_.Location("framed"), directory_.Location("back"));
  EXPECT_EQ(ReadTestFile(directory_.Join("back")), content);
}

TEST_F(CompressedFileTest, DecompressFileRefusesTheStoredFormAndLeavesAnEmptyTarget) {
  UncompressedFileWriter stored;
  WriteFile(stored, "content", "stored");
  WriteTestFile(directory_.Join("target"), "old target content");
  EXPECT_THROW(DecompressFile(directory_.Location("stored"), directory_.Location("target")),
               FileStartingBytesNotRecognized);
  EXPECT_EQ(ReadTestFile(directory_.Join("target")), "");
}

}  // namespace
