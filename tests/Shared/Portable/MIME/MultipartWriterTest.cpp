#include "Shared/Portable/MIME/MultipartWriter.h"

#include "Shared/Portable/Lines/LineFlattener.h"
#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/MIME/MultipartSplitter.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "tests/Shared/Portable/Lines/LineRecorder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Writes each part's bytes through a LineMaker into its part receiver.
std::string WriteBody(MultipartWriter& writer, const std::vector<std::string_view>& parts) {
  std::string bytes;
  StringReceiver sink(bytes);
  LineFlattener flattener(ConstData(std::string_view("\r\n")), sink);
  MultipartReceiver& body = writer.SetOutput(flattener);
  body.Start(0);
  for (std::string_view part : parts) {
    LineMaker lines(body.Part(0));
    DataReceiver::ReceiveAll(lines, ConstData(part));
    body.EndPart(0);
  }
  body.End(0);
  return bytes;
}

// Boundaries are drawn from the cryptographic library's generator.
class MultipartWriterTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }
};

TEST_F(MultipartWriterTest, BodyLayout) {
  MultipartWriter writer;
  writer.SetBoundary(ConstData(std::string_view("B")));
  EXPECT_EQ(WriteBody(writer, {"x\r\n"}), "\r\n--B\r\nx\r\n\r\n--B--\r\n");
  EXPECT_EQ(WriteBody(writer, {"one", "two\nlines\n\n"}),
            "\r\n--B\r\none\r\n--B\r\ntwo\r\nlines\r\n\r\n\r\n--B--\r\n");
  EXPECT_EQ(WriteBody(writer, {}), "\r\n--B--\r\n");
}

TEST_F(MultipartWriterTest, SplitterGivesThePartsBack) {
  MultipartWriter writer;
  const std::vector<std::string_view> parts = {"x\r\n", "A: 1\r\n\r\nbody", "", "--\r\n-B\r\n"};
  const std::string bytes = WriteBody(writer, parts);

  // Each part split out again and flattened with CR LF is the part as written.
  class PartCollector : public LineReceiver {
  public:
    void Start(std::uint64_t) override {
      parts.emplace_back();
      flattener_.Init(ConstData(std::string_view("\r\n")), sink_);
      sink_.SetTarget(&parts.back());
      flattener_.Start(0);
    }
    void ReceiveText(ConstData text) override { flattener_.ReceiveText(text); }
    void EndLine(LineBreakOffsets b) override { flattener_.EndLine(b); }
    void End(std::uint64_t offset) override { flattener_.End(offset); }
    std::vector<std::string> parts;

  private:
    StringReceiver sink_;
    LineFlattener flattener_;
  } collector;
  collector.parts.reserve(parts.size());
  MultipartSplitter splitter(collector, writer.Boundary());
  LineMaker lines(splitter);
  DataReceiver::ReceiveAll(lines, ConstData(bytes));
  ASSERT_EQ(collector.parts.size(), parts.size());
  for (std::size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(collector.parts[i], parts[i]);
}

TEST_F(MultipartWriterTest, PartHoldingTheDelimiterIsRefusedAndTheBoundaryRenewed) {
  for (std::string_view line : {"--B", "--B--", "--Bmore", "a\n--B\nb"}) {
    MultipartWriter writer;
    writer.SetBoundary(ConstData(std::string_view("B")));
    EXPECT_THROW(WriteBody(writer, {line}), PartContainsPartBoundary) << line;
    EXPECT_NE(writer.Boundary().View(), "B") << line;
    EXPECT_EQ(writer.Boundary().Length(), MultipartWriter::MadeBoundaryLength);
  }
}

TEST_F(MultipartWriterTest, TextPieceWithABreakIsRefused) {
  MultipartWriter writer;
  std::string bytes;
  StringReceiver sink(bytes);
  LineFlattener flattener(ConstData(std::string_view("\r\n")), sink);
  MultipartReceiver& body = writer.SetOutput(flattener);
  body.Start(0);
  LineReceiver& part = body.Part(0);
  part.Start(0);
  part.ReceiveText(ConstData(std::string_view("fine")));
  EXPECT_THROW(part.ReceiveText(ConstData(std::string_view("a\rb"))), LineContainsLineBreak);
}

TEST_F(MultipartWriterTest, BoundaryRules) {
  MultipartWriter writer;
  const std::string seventy(70, 'x');
  EXPECT_NO_THROW(writer.SetBoundary(ConstData(seventy)));
  EXPECT_NO_THROW(writer.SetBoundary(ConstData(std::string_view("a b'()+_,-./:=?Z9"))));
  for (std::string_view bad : {std::string_view(""), std::string_view("ends in space "), std::string_view("semi;colon"),
                               std::string_view("quote\""), std::string_view("caf\xc3\xa9")})
    EXPECT_THROW(writer.SetBoundary(ConstData(bad)), BadMultipartBoundary) << bad;
  EXPECT_THROW(writer.SetBoundary(ConstData(seventy + "x")), BadMultipartBoundary);
}

TEST_F(MultipartWriterTest, MadeBoundaries) {
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    MultipartWriter writer;
    const std::string_view boundary = writer.Boundary().View();
    EXPECT_EQ(boundary.size(), 32u);
    EXPECT_EQ(boundary.find_first_of("- "), std::string_view::npos) << boundary;
    seen.insert(std::string(boundary));
  }
  EXPECT_EQ(seen.size(), 50u);
}

}  // namespace
