#include "Shared/Portable/Pipeline/ConstDataReader.h"

#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "tests/Shared/Portable/Pipeline/RecordingReceiver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(const std::uint8_t* b, const std::uint8_t* e) {
  return std::string(reinterpret_cast<const char*>(b), static_cast<std::size_t>(e - b));
}

TEST(ConstDataReader, ReadOfMoreThanRemainsRaisesAndKeepsCursor) {
  ConstDataReader reader(ConstData(std::string_view("hello")));
  std::uint8_t out[6] = {};
  EXPECT_THROW(reader.Read(MutableData(out, 6)), NoMoreData);
  EXPECT_EQ(out[0], 0) << "nothing may be copied before NoMoreData";

  // The cursor did not move: all five bytes are still there.
  MutableData some(out, 6);
  reader.ReadSome(some);
  EXPECT_EQ(Text(out, some.begin), "hello");
  EXPECT_EQ(some.Length(), 1u);
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_FALSE(reader.HasMoreData());
}

TEST(ConstDataReader, ReadTakesExactlyTheRequestedCountAndRewindStartsOver) {
  ConstDataReader reader(ConstData(std::string_view("abcdef")));
  std::uint8_t out[4] = {};
  reader.Read(MutableData(out, 4));
  EXPECT_EQ(Text(out, out + 4), "abcd");
  reader.Read(MutableData(out, 2));
  EXPECT_EQ(Text(out, out + 2), "ef");
  EXPECT_TRUE(reader.AtEnd());

  reader.Rewind();
  reader.Read(MutableData(out, 3));
  EXPECT_EQ(Text(out, out + 3), "abc");
}

TEST(ConstDataReader, ReadIntoEmptyRangeReturnsEvenAtEnd) {
  ConstDataReader empty{ConstData()};
  EXPECT_NO_THROW(empty.Read(MutableData()));
  ConstDataReader reader(ConstData(std::string_view("x")));
  std::uint8_t b;
  reader.Read(MutableData(&b, 1));
  EXPECT_NO_THROW(reader.Read(MutableData()));
}

TEST(ConstDataReader, CopyToSendsEveryByteInBufferSizedChunks) {
  std::string source(10000, '\0');
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>(i * 7);
  ConstDataReader reader{ConstData(std::string_view(source))};

  RecordingReceiver recorder;
  DataReader::CopyTo(reader, recorder);
  ASSERT_EQ(recorder.calls.size(), 5u);  // S, 4096, 4096, 1808, E
  EXPECT_EQ(recorder.calls.front(), "S");
  EXPECT_EQ(recorder.calls.back(), "E");

  std::string copied;
  StringReceiver collector(copied);
  reader.Rewind();
  DataReader::CopyTo(reader, collector);
  EXPECT_EQ(copied, source);
}

TEST(ConstDataReader, CopyToFromEmptyReaderSendsNoReceive) {
  ConstDataReader reader{ConstData()};
  RecordingReceiver recorder;
  DataReader::CopyTo(reader, recorder);
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"S", "E"}));
}

}  // namespace
