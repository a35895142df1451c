#include "Shared/Portable/Archives/DifferenceExpander.h"
#include "Shared/Portable/Archives/DifferenceMaker.h"
#include "Shared/Portable/Archives/DifferenceWriter.h"
#include "Shared/Portable/Archives/MakeDifference.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Logs the commands as "S", "D:<bytes>", "K:<n>", "C:<n>", "E".
class RecordingDifferenceReceiver : public DifferenceReceiver {
public:
  void Start() override { calls.push_back("S"); }
  void ReceiveData(ConstData range) override {
    if (!calls.empty() && calls.back().starts_with("D:"))
      calls.back() += range.View();
    else
      calls.push_back("D:" + std::string(range.View()));
  }
  void Skip(std::uint32_t count) override { calls.push_back("K:" + std::to_string(count)); }
  void Copy(std::uint32_t count) override { calls.push_back("C:" + std::to_string(count)); }
  void End() override { calls.push_back("E"); }

  std::vector<std::string> calls;
};

ConstData AsData(const std::string& bytes) { return ConstData(bytes.data(), bytes.size()); }

std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (const int value : values) bytes.push_back(static_cast<char>(value));
  return bytes;
}

std::string Write(const std::function<void(DifferenceWriter&)>& commands) {
  std::string output;
  StringReceiver receiver(output);
  DifferenceWriter writer(receiver);
  writer.Start();
  commands(writer);
  writer.End();
  return output;
}

struct EncodingCase {
  const char* name;
  std::function<void(DifferenceWriter&)> commands;
  std::string stream;
  std::vector<std::string> parsed;
};

class DifferenceEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(DifferenceEncodingTest, WritesTheStreamAndParsesItBack) {
  const EncodingCase& c = GetParam();
  EXPECT_EQ(Write(c.commands), c.stream);

  RecordingDifferenceReceiver whole;
  DifferenceMaker maker(whole);
  DataReceiver::ReceiveAll(maker, AsData(c.stream));
  EXPECT_EQ(whole.calls, c.parsed);

  RecordingDifferenceReceiver bytewise;
  DifferenceMaker bytewiseMaker(bytewise);
  bytewiseMaker.Start();
  for (const char& byte : c.stream) bytewiseMaker.Receive(ConstData(&byte, 1));
  bytewiseMaker.End();
  EXPECT_EQ(bytewise.calls, c.parsed);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, DifferenceEncodingTest,
    ::testing::Values(
        EncodingCase{"Literal", [](DifferenceWriter& w) { w.ReceiveData(ConstData(std::string_view("abc"))); },
                     Bytes({0x11, 0x03, 'a', 'b', 'c'}), {"S", "D:abc", "E"}},
        EncodingCase{"Copy", [](DifferenceWriter& w) { w.Copy(300); }, Bytes({0x42, 0x2C, 0x01}),
                     {"S", "C:300", "E"}},
        EncodingCase{"SkipBeforeCopy",
                     [](DifferenceWriter& w) {
                       w.Skip(70000);
                       w.Copy(1);
                     },
                     Bytes({0x23, 0x70, 0x11, 0x01, 0x41, 0x01}), {"S", "K:70000", "C:1", "E"}},
        EncodingCase{"RunsMergeAndSkipWaitsForCopy",
                     [](DifferenceWriter& w) {
                       w.Copy(10);
                       w.Copy(5);
                       w.Skip(4);
                       w.ReceiveData(ConstData(std::string_view("xy")));
                       w.Copy(1);
                     },
                     Bytes({0x41, 0x0F, 0x11, 0x02, 'x', 'y', 0x21, 0x04, 0x41, 0x01}),
                     {"S", "C:15", "D:xy", "K:4", "C:1", "E"}},
        EncodingCase{"TrailingSkipAndEmptyCallsWriteNothing",
                     [](DifferenceWriter& w) {
                       w.Copy(0);
                       w.ReceiveData(ConstData());
                       w.Skip(9);
                     },
                     std::string(), {"S", "E"}},
        EncodingCase{"FourByteOperand", [](DifferenceWriter& w) { w.Copy(0x01020304); },
                     Bytes({0x44, 0x04, 0x03, 0x02, 0x01}), {"S", "C:16909060", "E"}},
        EncodingCase{"RunBeyondAnOperandIsSplit",
                     [](DifferenceWriter& w) {
                       w.Copy(0xFFFFFFFF);
                       w.Copy(2);
                     },
                     Bytes({0x44, 0xFF, 0xFF, 0xFF, 0xFF, 0x41, 0x02}), {"S", "C:4294967295", "C:2", "E"}}),
    [](const ::testing::TestParamInfo<EncodingCase>& param) { return std::string(param.param.name); });

struct IllFormedCase {
  const char* name;
  std::string stream;
  bool raisedAtEnd;
};

class IllFormedDifferenceTest : public ::testing::TestWithParam<IllFormedCase> {};

TEST_P(IllFormedDifferenceTest, IsRefusedWhereTheFaultShows) {
  const IllFormedCase& c = GetParam();
  RecordingDifferenceReceiver target;
  DifferenceMaker maker(target);
  maker.Start();
  if (c.raisedAtEnd) {
    maker.Receive(AsData(c.stream));
    EXPECT_THROW(maker.End(), IllFormedDifferenceData);
  } else {
    EXPECT_THROW(maker.Receive(AsData(c.stream)), IllFormedDifferenceData);
  }
  EXPECT_NE(target.calls.back(), "E");
}

INSTANTIATE_TEST_SUITE_P(Streams, IllFormedDifferenceTest,
                         ::testing::Values(IllFormedCase{"EndsInsideOperand", Bytes({0x42, 0x2C}), true},
                                           IllFormedCase{"EndsInsideLiteral", Bytes({0x11, 0x03, 'a'}), true},
                                           IllFormedCase{"OperandLengthFive", Bytes({0x15}), false},
                                           IllFormedCase{"OperandLengthZero", Bytes({0x40}), false},
                                           IllFormedCase{"UnknownKind", Bytes({0x31, 0x00}), false},
                                           IllFormedCase{"TwoKindsAtOnce", Bytes({0x61, 0x05}), false}),
                         [](const ::testing::TestParamInfo<IllFormedCase>& param) { return std::string(param.param.name); });

TEST(DifferenceMaker, UnknownKindIsRefusedOnlyOnceItsOperandIsComplete) {
  RecordingDifferenceReceiver target;
  DifferenceMaker maker(target);
  maker.Start();
  maker.Receive(AsData(Bytes({0x32, 0x00})));
  EXPECT_THROW(maker.Receive(AsData(Bytes({0x00}))), IllFormedDifferenceData);
}

class DifferenceFilesTest : public ::testing::Test {
protected:
  // Applies a difference stream to the old content as the callers do.
  std::string Apply(const std::string& oldContent, const std::string& difference) {
    WriteTestFile(directory_.Join("old"), oldContent);
    WindowsPlatform::FileReadingPath old(directory_.Location("old"));
    std::string output;
    StringReceiver receiver(output);
    DifferenceExpander expander(old, receiver);
    DifferenceMaker maker(expander);
    DataReceiver::ReceiveAll(maker, AsData(difference));
    return output;
  }

  // The difference of two contents, parsed back into commands.
  std::vector<std::string> Commands(const std::string& newContent, const std::string& oldContent) {
    ConstDataReader newReader(AsData(newContent));
    ConstDataReader oldReader(AsData(oldContent));
    RecordingDifferenceReceiver receiver;
    MakeDifference(newReader, oldReader, receiver);
    return receiver.calls;
  }

  std::string Difference(const std::string& newContent, const std::string& oldContent) {
    ConstDataReader newReader(AsData(newContent));
    ConstDataReader oldReader(AsData(oldContent));
    std::string output;
    StringReceiver receiver(output);
    DifferenceWriter writer(receiver);
    MakeDifference(newReader, oldReader, writer);
    return output;
  }

  TemporaryDirectory directory_;
};

TEST_F(DifferenceFilesTest, ExpanderAppliesLiteralSkipAndCopy) {
  const std::string difference = Write([](DifferenceWriter& w) {
    w.Copy(3);
    w.Skip(2);
    w.ReceiveData(ConstData(std::string_view("ab")));
    w.Copy(2);
  });
  EXPECT_EQ(Apply("0123456789", difference), "012ab56");
}

TEST_F(DifferenceFilesTest, CopyBeyondTheOldFileRaisesNoMoreData) {
  const std::string difference = Write([](DifferenceWriter& w) {
    w.Skip(8);
    w.Copy(3);
  });
  EXPECT_THROW(Apply("0123456789", difference), NoMoreData);
}

TEST_F(DifferenceFilesTest, IdenticalContentIsOneCopy) {
  struct IdenticalCase {
    std::size_t length;
    std::string stream;
  };
  for (const IdenticalCase& c : {IdenticalCase{32, Bytes({0x41, 32})}, IdenticalCase{1000, Bytes({0x42, 0xE8, 0x03})},
                                 IdenticalCase{200000, Bytes({0x43, 0x40, 0x0D, 0x03})}}) {
    std::string content(c.length, '\0');
    std::mt19937 random(static_cast<std::uint32_t>(c.length));
    for (char& byte : content) byte = static_cast<char>(random());
    EXPECT_EQ(Difference(content, content), c.stream) << c.length;
  }
  // Shorter content is not worth a copy.
  EXPECT_EQ(Difference("0123456789abcdefghijklmnopqrstu", "0123456789abcdefghijklmnopqrstu"),
            Bytes({0x11, 31}) + "0123456789abcdefghijklmnopqrstu");
}

TEST_F(DifferenceFilesTest, EmptyOldContentGivesOneLiteral) {
  EXPECT_EQ(Commands("new content", ""), (std::vector<std::string>{"S", "D:new content", "E"}));
  EXPECT_EQ(Commands("", "old content"), (std::vector<std::string>{"S", "E"}));
}

TEST_F(DifferenceFilesTest, EditedContentRoundTripsThroughASmallDifference) {
  // Large enough that both windows move on several times.
  std::mt19937 random(7);
  std::string oldContent(400000, '\0');
  for (char& c : oldContent) c = static_cast<char>(random());
  std::string newContent = oldContent;
  newContent.erase(1000, 5000);                             // dropped old bytes: a skip
  newContent.insert(50000, "inserted new bytes");            // a literal between copies
  newContent.replace(200000, 64, std::string(64, 'x'));      // changed bytes
  newContent.append(oldContent.substr(0, 100000));           // old bytes again, behind the read position
  newContent.insert(0, "a new head");

  const std::string difference = Difference(newContent, oldContent);
  EXPECT_EQ(Apply(oldContent, difference), newContent);
  // The copies carry the shared bytes; only the new and repeated ones travel.
  EXPECT_LT(difference.size(), 110000u);
}

TEST_F(DifferenceFilesTest, UnrelatedContentRoundTrips) {
  std::mt19937 random(11);
  std::string oldContent(90000, '\0');
  std::string newContent(150000, '\0');
  for (char& c : oldContent) c = static_cast<char>(random());
  for (char& c : newContent) c = static_cast<char>(random());
  EXPECT_EQ(Apply(oldContent, Difference(newContent, oldContent)), newContent);
}

// Hands out at most a few bytes per ReadSome, as a slow source does.
class TricklingReader : public DataReader {
public:
  TricklingReader(const std::string& data, std::size_t piece) : inner_(AsData(data)), piece_(piece) {}
  void Rewind() override { inner_.Rewind(); }
  bool AtEnd() override { return inner_.AtEnd(); }
  void ReadSome(MutableData& range) override {
    MutableData part = range;
    if (part.Length() > piece_) part.end = part.begin + piece_;
    inner_.ReadSome(part);
    range.begin = part.begin;
  }

private:
  ConstDataReader inner_;
  std::size_t piece_;
};

TEST_F(DifferenceFilesTest, SourcesOfSmallPiecesAndUnequalLengthsRoundTrip) {
  std::mt19937 random(13);
  std::string base(120000, '\0');
  for (char& c : base) c = static_cast<char>(random());
  struct LengthCase {
    std::string newContent;
    std::string oldContent;
    std::size_t largestDifference;
  };
  const std::string repeated = base.substr(0, 5000);
  // The old data is read forward only: of the three copies of its head, only
  // the first can be a copy.
  for (const LengthCase& c : {LengthCase{base.substr(0, 100000), base, 1000},
                              LengthCase{base, base.substr(50000, 1000), 119500},
                              LengthCase{repeated + repeated + repeated + base.substr(7000), base, 12000}}) {
    TricklingReader newReader(c.newContent, 999);
    TricklingReader oldReader(c.oldContent, 777);
    std::string difference;
    StringReceiver receiver(difference);
    DifferenceWriter writer(receiver);
    MakeDifference(newReader, oldReader, writer);
    EXPECT_EQ(Apply(c.oldContent, difference), c.newContent);
    EXPECT_LT(difference.size(), c.largestDifference);
  }
}

TEST_F(DifferenceFilesTest, MakeDifferenceFileWritesTheStream) {
  const std::string oldContent(5000, 'o');
  const std::string newContent = "head" + oldContent;
  WriteTestFile(directory_.Join("a"), newContent);
  WriteTestFile(directory_.Join("b"), oldContent);
  std::string difference;
  StringReceiver receiver(difference);
  MakeDifferenceFile(directory_.Location("a"), directory_.Location("b"), receiver);
  EXPECT_EQ(Apply(oldContent, difference), newContent);
  EXPECT_LT(difference.size(), 20u);
}

}  // namespace
