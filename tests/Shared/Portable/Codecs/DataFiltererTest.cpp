#include "Shared/Portable/Codecs/DataFilterer.h"

#include "Shared/Portable/Codecs/Base64Decoder.h"
#include "Shared/Portable/Codecs/Base64Encoder.h"
#include "Shared/Portable/Codecs/FilterToString.h"
#include "Shared/Portable/Codecs/HexDecoder.h"
#include "Shared/Portable/Codecs/HexEncoder.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps every chunk it receives, so tests can see how a stream was cut.
class RecordingReceiver : public DataReceiver {
public:
  void Start() override { ++starts; }
  void Receive(ConstData range) override { chunks.push_back(MakeStdString(range)); }
  void End() override { ++ends; }

  std::string Joined() const {
    std::string all;
    for (const auto& c : chunks) all += c;
    return all;
  }

  int starts = 0;
  int ends = 0;
  std::vector<std::string> chunks;
};

TEST(DataFilterer, CutsOutputIntoPiecesOfTheChunkSize) {
  const std::string input(1000, '\x5a');
  RecordingReceiver target;
  HexEncoder encoder;
  ReceiveAllFiltered(target, ConstData(input), encoder);

  EXPECT_EQ(target.starts, 1);
  EXPECT_EQ(target.ends, 1);
  ASSERT_EQ(target.chunks.size(), 2u);
  EXPECT_EQ(target.chunks[0].size(), 1024u);
  EXPECT_EQ(target.chunks[1].size(), 976u);
  std::string expected;
  for (int i = 0; i < 1000; ++i) expected += "5a";
  EXPECT_EQ(target.Joined(), expected);
}

TEST(DataFilterer, EndDrainsPendingOutputBeforeEndingTheTarget) {
  // The whole text fits one chunk but its padding comes only from Finish.
  RecordingReceiver target;
  Base64Encoder encoder;
  DataFilterer filterer(&target, &encoder);
  filterer.Start();
  filterer.Receive(ConstData(std::string_view("a")));
  EXPECT_EQ(target.Joined(), "Y");
  EXPECT_EQ(target.ends, 0);
  filterer.End();
  EXPECT_EQ(target.Joined(), "YQ==");
  EXPECT_EQ(target.ends, 1);
}

// Consumes nothing and writes nothing, as a finished decompressor does with
// trailing input; optionally never finishes either.
class StuckFilter : public DataFilter {
public:
  explicit StuckFilter(bool finished) : finished_(finished) {}
  void Filter(ConstData&, MutableData&) override {}
  bool IsFinished() override { return finished_; }
  void Finish(MutableData&) override {}

private:
  bool finished_;
};

TEST(DataFilterer, AFilterThatMakesNoProgressIsReportedNotLoopedOn) {
  RecordingReceiver target;
  StuckFilter stuckInFilter(true);
  EXPECT_THROW(ReceiveAllFiltered(target, ConstData(std::string_view("x")), stuckInFilter), DataFilterStalled);
  EXPECT_EQ(target.ends, 0);

  // Empty input never reaches the filter.
  RecordingReceiver quiet;
  EXPECT_NO_THROW(ReceiveAllFiltered(quiet, ConstData(), stuckInFilter));
  EXPECT_EQ(quiet.ends, 1);

  RecordingReceiver unfinished;
  StuckFilter stuckInFinish(false);
  EXPECT_THROW(ReceiveAllFiltered(unfinished, ConstData(), stuckInFinish), DataFilterStalled);
  EXPECT_EQ(unfinished.ends, 0);
}

struct Codec {
  const char* name;
  std::function<std::unique_ptr<DataFilter>()> make;
  std::string input;
  std::string output;
};

std::vector<Codec> Codecs() {
  std::string bytes;
  for (int i = 0; i < 40; ++i) bytes.push_back(static_cast<char>(i * 37 + 11));
  return {
      {"hex encode", [] { return std::make_unique<HexEncoder>(); }, bytes, HexEncodeBytes(ConstData(bytes))},
      {"hex decode", [] { return std::make_unique<HexDecoder>(); }, "007EC3ff10a9Bc", std::string("\x00\x7e\xc3\xff\x10\xa9\xbc", 7)},
      {"base64 encode", [] { return std::make_unique<Base64Encoder>(); }, "any carnal pleasure.",
       "YW55IGNhcm5hbCBwbGVhc3VyZS4="},
      {"base64 decode", [] { return std::make_unique<Base64Decoder>(); }, "YW55IGNh\r\ncm5hbCBw bGVhc3VyZS4=",
       "any carnal pleasure."},
  };
}

TEST(DataFilterer, EverySplitIntoTwoChunksGivesTheSameResult) {
  for (const Codec& c : Codecs()) {
    for (std::size_t cut = 0; cut <= c.input.size(); ++cut) {
      auto filter = c.make();
      std::string result;
      StringReceiver target(result);
      DataFilterer filterer(&target, filter.get());
      DataReceiver::ReceiveAllPieces(filterer, {ConstData(c.input.data(), cut),
                                                ConstData(c.input.data() + cut, c.input.size() - cut)});
      EXPECT_EQ(result, c.output) << c.name << ", cut at " << cut;
    }
  }
}

TEST(DataFilterer, CodecsResumeAcrossTinyOutputRanges) {
  // Driven by hand with output ranges of 1 to 5 bytes, the codecs must keep
  // the state of a byte or group that straddles two calls.
  for (const Codec& c : Codecs()) {
    for (std::size_t room = 1; room <= 5; ++room) {
      auto filter = c.make();
      std::string result;
      ConstData input(c.input);
      std::uint8_t buffer[5];
      while (!input.Empty()) {
        MutableData output(buffer, room);
        filter->Filter(input, output);
        result.append(reinterpret_cast<char*>(buffer), static_cast<std::size_t>(output.begin - buffer));
      }
      while (!filter->IsFinished()) {
        MutableData output(buffer, sizeof buffer);
        filter->Finish(output);
        result.append(reinterpret_cast<char*>(buffer), static_cast<std::size_t>(output.begin - buffer));
      }
      EXPECT_EQ(result, c.output) << c.name << ", room " << room;
    }
  }
}

}  // namespace
