#include "Shared/Portable/Pipeline/DataReader.h"

#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "tests/Shared/Portable/Pipeline/RecordingReceiver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Hands out at most two bytes per ReadSome and keeps the default Read, so the
// default algorithm has to loop.
class TricklingReader : public DataReader {
public:
  explicit TricklingReader(std::string_view data) : data_(data) {}

  void Rewind() override { position_ = 0; }
  bool AtEnd() override { return position_ >= data_.size(); }
  void ReadSome(MutableData& range) override {
    ConstData piece(data_.data() + position_, std::min<std::size_t>(2, data_.size() - position_));
    const std::uint8_t* before = piece.begin;
    CopyIntoRange(piece, range);
    position_ += static_cast<std::size_t>(piece.begin - before);
  }

private:
  std::string_view data_;
  std::size_t position_ = 0;
};

TEST(DataReader, DefaultReadGathersShortReads) {
  TricklingReader reader("abcdefg");
  char out[5] = {};
  reader.Read(MutableData(out, 5));
  EXPECT_EQ(std::string(out, 5), "abcde");
  reader.Read(MutableData(out, 2));
  EXPECT_EQ(std::string(out, 2), "fg");
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_NO_THROW(reader.Read(MutableData()));
}

TEST(DataReader, DefaultReadRaisesWhenSourceEndsEarlyKeepingWhatWasRead) {
  TricklingReader reader("abc");
  char out[5] = {};
  EXPECT_THROW(reader.Read(MutableData(out, 5)), NoMoreData);
  EXPECT_EQ(std::string(out, 3), "abc");
}

TEST(DataReader, CopyToPassesChunksAsRead) {
  TricklingReader reader("abcde");
  RecordingReceiver recorder;
  DataReader::CopyTo(reader, recorder);
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"S", "R:ab", "R:cd", "R:e", "E"}));
}

TEST(DataReader, CopyToSendsNoEndAfterReceiverFails) {
  ConstDataReader reader(ConstData(std::string_view("abc")));
  RecordingReceiver recorder;
  recorder.failOnReceive = true;
  EXPECT_THROW(DataReader::CopyTo(reader, recorder), RecordingReceiver::Failure);
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"S"}));
}

}  // namespace
