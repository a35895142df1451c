#include "Shared/Portable/MIME/QuotedPrintableLineMaker.h"

#include "Shared/Portable/Lines/LineFlattener.h"
#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Decodes the lines of the text, cut into three chunks at the two positions,
// and joins the decoded lines with "|".
std::string Decode(std::string_view text, std::size_t cut1, std::size_t cut2) {
  std::string output;
  StringReceiver collector(output);
  LineFlattener flattener(ConstData("|"), collector);
  QuotedPrintableLineMaker maker(flattener);
  LineMaker lines(maker);
  lines.Start();
  lines.Receive(ConstData(text.substr(0, cut1)));
  lines.Receive(ConstData(text.substr(cut1, cut2 - cut1)));
  lines.Receive(ConstData(text.substr(cut2)));
  lines.End();
  return output;
}

struct Case {
  std::string_view name;
  std::string_view input;
  std::string_view output;
};

const Case cases[] = {
    {"escapes, a soft break, trailing blanks", "a=3D=\nb  \nc=4", "a=b|c=4"},
    {"either case of hex digits", "=c3=B6=0d=0A", "\xc3\xb6\r\n"},
    {"blanks inside a line are kept, tabs at its end dropped", "a \t b \t\nc", "a \t b|c"},
    {"blanks after a soft break's = are dropped with it", "a= \t\nb", "ab"},
    {"malformed escapes stand as they are", "=ZZ =4x =\t1 ==41", "=ZZ =4x =\t1 =A"},
    {"an escape cut by a line break is no escape", "=4\n1", "=4|1"},
    {"a last line's soft break and blanks vanish", "x\ny= ", "x|y"},
    {"empty lines stay", "\n\nz", "||z"},
};

}  // namespace

TEST(QuotedPrintableLineMaker, DecodesTheSameHoweverTheLinesAreCut) {
  for (const Case& c : cases) {
    for (std::size_t cut1 = 0; cut1 <= c.input.size(); ++cut1) {
      for (std::size_t cut2 = cut1; cut2 <= c.input.size(); ++cut2) {
        EXPECT_EQ(Decode(c.input, cut1, cut2), c.output) << c.name << " cut at " << cut1 << ", " << cut2;
      }
    }
  }
}

TEST(QuotedPrintableLineMaker, PiecesOfOneLineAsALineMakerMightDeliverThem) {
  // 'a=3D=' in the pieces 'a=3' and 'D=', then 'b  ' and 'c=4'.
  std::string output;
  StringReceiver collector(output);
  LineFlattener flattener(ConstData("|"), collector);
  QuotedPrintableLineMaker maker(flattener);
  maker.Start(0);
  maker.ReceiveText(ConstData("a=3"));
  maker.ReceiveText(ConstData("D="));
  maker.EndLine({5, 6});
  maker.ReceiveText(ConstData("b "));
  maker.ReceiveText(ConstData(" "));
  maker.EndLine({9, 10});
  maker.ReceiveText(ConstData("c=4"));
  maker.End(13);
  EXPECT_EQ(output, "a=b|c=4");
}

namespace {

// Records each piece of text the decoding steps hand on, bytes as they are.
class PieceRecorder : public LineReceiver {
public:
  std::vector<std::string> pieces;
  void Start(std::uint64_t) override {}
  void ReceiveText(ConstData text) override { pieces.emplace_back(text.View()); }
  void EndLine(LineBreakOffsets) override {}
  void End(std::uint64_t) override {}
};

using Pieces = std::vector<std::string>;

struct StepCase {
  std::string_view pending;  // set up by holding it from an earlier piece
  std::string_view piece;
  Pieces passed;
  std::string_view left;
  std::string_view pendingAfter;  // seen by flushing it afterwards
};

// Runs one step over the piece with the pending escape set up first.
template <class Step>
void CheckStep(const StepCase& c, Step step) {
  PieceRecorder recorder;
  QuotedPrintableLineMaker maker(recorder);
  ConstData setup(c.pending);
  maker.HoldTrailingEscape(setup);
  ASSERT_TRUE(setup.Empty()) << c.pending;
  ConstData piece(c.piece);
  step(maker, piece);
  EXPECT_EQ(recorder.pieces, c.passed) << c.pending << " + " << c.piece;
  EXPECT_EQ(piece.View(), c.left) << c.pending << " + " << c.piece;
  recorder.pieces.clear();
  maker.FlushPendingEscape();
  EXPECT_EQ(recorder.pieces, c.pendingAfter.empty() ? Pieces{} : Pieces{std::string(c.pendingAfter)})
      << c.pending << " + " << c.piece;
}

TEST(QuotedPrintableLineMaker, DecodeEscapesPassesTextAndDecodedBytesAsPieces) {
  const StepCase stepCases[] = {
      {"", "a=41b", {"a", "A", "b"}, "", ""},
      {"", "=41", {"", "A"}, "", ""},
      {"", "=4a", {"", "J"}, "", ""},
      {"", "x=4", {"x=4"}, "", ""},
      {"", "x=", {"x="}, "", ""},
      {"", "=4g", {"=4g"}, "", ""},
      {"", "==41", {"=", "A"}, "", ""},
  };
  for (const StepCase& c : stepCases)
    CheckStep(c, [](QuotedPrintableLineMaker& m, ConstData& piece) {
      m.DecodeEscapes(piece);
      piece = ConstData();
    });
}

TEST(QuotedPrintableLineMaker, HoldTrailingEscapeSetsACutEscapeAside) {
  const StepCase stepCases[] = {
      {"", "abc=", {}, "abc", "="},  {"", "abc=4", {}, "abc", "=4"}, {"", "abc=g", {}, "abc=g", ""},
      {"", "abc", {}, "abc", ""},    {"", "=", {}, "", "="},
  };
  for (const StepCase& c : stepCases)
    CheckStep(c, [](QuotedPrintableLineMaker& m, ConstData& piece) { m.HoldTrailingEscape(piece); });
}

TEST(QuotedPrintableLineMaker, CompletePendingEscapeJoinsOrPassesThePendingBytes) {
  const StepCase stepCases[] = {
      {"=", "41x", {"A"}, "x", ""},  {"=", "4", {}, "", "=4"},      {"=", "x41", {"="}, "x41", ""},
      {"=", "4x", {"="}, "4x", ""},  {"=4", "1", {"A"}, "", ""},    {"=4", "g", {"=4"}, "g", ""},
      {"", "41", {}, "41", ""},
  };
  for (const StepCase& c : stepCases)
    CheckStep(c, [](QuotedPrintableLineMaker& m, ConstData& piece) { m.CompletePendingEscape(piece); });
}

}  // namespace
