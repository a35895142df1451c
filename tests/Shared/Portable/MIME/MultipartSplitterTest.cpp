#include "Shared/Portable/MIME/MultipartSplitter.h"

#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/MIME/MultipartBoundaryMaker.h"
#include "tests/Shared/Portable/Lines/LineRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string_view> Splits(std::string_view input, std::size_t cut) {
  return {input.substr(0, cut), input.substr(cut)};
}

void Push(LineReceiver& stage, const std::vector<std::string_view>& pieces) {
  LineMaker lines(stage);
  lines.Start();
  for (std::string_view piece : pieces) lines.Receive(ConstData(piece));
  lines.End();
}

std::string Split(std::string_view boundary, const std::vector<std::string_view>& pieces) {
  LineRecorder parts;
  MultipartSplitter splitter(parts, ConstData(boundary));
  Push(splitter, pieces);
  return MergePieces(parts.log);
}

struct Case {
  std::string_view name;
  std::string_view input;
  std::string_view parts;  // every part's line events, one after the other
};

const Case cases[] = {
    {"preamble, one part, epilogue", "preamble\n--B\nA: 1\n\nx\n--B--\nepilogue\n", "S13[A: 1]|17-18|18-19[x]E20"},
    {"two parts", "--B\r\none\r\n--B\r\ntwo\r\n--B--\r\n", "S5[one]E8S15[two]E18"},
    {"junk after the closing delimiter closes", "--B\nx\n--B--junk\n--B\ny\n", "S4[x]E5"},
    {"anything else after the boundary opens a part", "--B\nx\n--B junk\ny\n--Bz\nw", "S4[x]E5S15[y]E16S22[w]E23"},
    {"lines that only begin like a delimiter are text", "--B\n--\n-\n--C\n\n--B--", "S4[--]|6-7[-]|8-9[--C]|12-13E13"},
    {"a part that no delimiter follows keeps its last break", "--B\nx\n", "S4[x]|5-6E6"},
    {"a delimiter without a final break still counts", "--B\nx\n--B--", "S4[x]E5"},
    {"no delimiter: no part", "just text\n--C\n", ""},
    {"empty part", "--B\n--B--\n", "S4E4"},
};

TEST(MultipartSplitterTest, PartsBetweenDelimiters) {
  for (const Case& c : cases) EXPECT_EQ(Split("B", {c.input}), c.parts) << c.name;
}

TEST(MultipartSplitterTest, PushesSplitAnywhereGiveTheSameParts) {
  for (const Case& c : cases) {
    for (std::size_t cut = 0; cut <= c.input.size(); ++cut)
      EXPECT_EQ(Split("B", Splits(c.input, cut)), c.parts) << c.name << " cut at " << cut;
    std::vector<std::string_view> bytes;
    for (std::size_t i = 0; i < c.input.size(); ++i) bytes.push_back(c.input.substr(i, 1));
    EXPECT_EQ(Split("B", bytes), c.parts) << c.name << " byte by byte";
  }
}

TEST(MultipartSplitterTest, LongBoundariesAreCutToTheDelimiterBuffer) {
  // 77 bytes: the delimiter text ends in one "-", so "--" + boundary opens a part.
  const std::string b77(77, 'q');
  EXPECT_EQ(Split(b77, {"--" + b77 + "\nx\n--" + b77 + "-\n"}), "S80[x]E81");
}

// Writes the boundary maker's reports into one text.
class BoundaryRecorder : public MultipartBoundaryReceiver {
public:
  void Start(std::uint64_t offset) override { log += "S" + std::to_string(offset); }
  void Text(ConstData text) override { log += "[" + std::string(text.View()) + "]"; }
  void LineBreak(LineBreakOffsets b) override { log += "|" + std::to_string(b.begin) + "-" + std::to_string(b.end); }
  void Boundary(BoundaryOffsets o) override {
    log += "B" + std::to_string(o.partEnd) + "-" + std::to_string(o.nextStart);
  }
  void CloseBoundary(BoundaryOffsets o) override {
    log += "C" + std::to_string(o.partEnd) + "-" + std::to_string(o.nextStart);
  }
  void End(std::uint64_t offset) override { log += "E" + std::to_string(offset); }
  std::string log;
};

TEST(MultipartBoundaryMakerTest, ReportsDelimitersWithTheSpanTheyTake) {
  BoundaryRecorder recorder;
  MultipartBoundaryMaker maker(ConstData(std::string_view("B")), recorder);
  Push(maker, {"pre\n--B\r\nx\r\n\r\n--B--\r\nepi\nlogue"});
  // The break before a delimiter is part of the delimiter's span; lines after
  // the closing line reach the receiver unexamined.
  EXPECT_EQ(MergePieces(recorder.log), "S0[pre]B3-9[x]|10-12C12-21[epi]|24-25[logue]E30");
}

}  // namespace
