#include "Shared/Portable/Lines/LineMaker.h"

#include "tests/Shared/Portable/Lines/LineRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

struct Case {
  std::string_view input;
  std::string_view lines;
};

// Text pieces never carry break bytes; every break is reported with its
// offsets; a pending break goes out at End as one byte.
constexpr Case cases[] = {
    {"", "S0E0"},
    {"a", "S0[a]E1"},
    {"\n", "S0|0-1E1"},
    {"a\nb", "S0[a]|1-2[b]E3"},
    {"a\rb", "S0[a]|1-2[b]E3"},
    {"a\r\nb", "S0[a]|1-3[b]E4"},
    {"a\n\rb", "S0[a]|1-3[b]E4"},
    {"a\r\rb", "S0[a]|1-2|2-3[b]E4"},
    {"a\n\nb", "S0[a]|1-2|2-3[b]E4"},
    {"a\r\n\r\nb", "S0[a]|1-3|3-5[b]E6"},
    {"a\n\r\nb", "S0[a]|1-3|3-4[b]E5"},
    {"a\r", "S0[a]|1-2E2"},
    {"a\r\n", "S0[a]|1-3E3"},
    {"\r\n\r", "S0|0-2|2-3E3"},
    {"one\ttwo \x80\xff\n", "S0[one\ttwo \x80\xff]|10-11E11"},
};

std::string Lines(std::initializer_list<ConstData> pieces) {
  LineRecorder recorder;
  LineMaker maker(recorder);
  DataReceiver::ReceiveAllPieces(maker, pieces);
  return recorder.log;
}

TEST(LineMaker, CutsLinesAtEveryKindOfBreak) {
  for (const Case& c : cases) EXPECT_EQ(Lines({ConstData(c.input)}), c.lines) << testing::PrintToString(c.input);
}

TEST(LineMaker, EverySplitIntoTwoPushesGivesTheSameLines) {
  for (const Case& c : cases) {
    for (std::size_t cut = 0; cut <= c.input.size(); ++cut) {
      const std::string lines = Lines({ConstData(c.input.substr(0, cut)), ConstData(c.input.substr(cut))});
      EXPECT_EQ(MergePieces(lines), c.lines) << testing::PrintToString(c.input) << " cut at " << cut;
    }
  }
}

TEST(LineMaker, ByteByBytePushesGiveTheSameLines) {
  for (const Case& c : cases) {
    LineRecorder recorder;
    LineMaker maker(recorder);
    maker.Start();
    for (char byte : c.input) maker.Receive(ConstData(&byte, 1));
    maker.End();
    EXPECT_EQ(MergePieces(recorder.log), c.lines) << testing::PrintToString(c.input);
  }
}

TEST(LineMaker, ABreakSplitAcrossPushesIsOneBreak) {
  EXPECT_EQ(Lines({ConstData(std::string_view("a\r")), ConstData(std::string_view("\nb"))}), "S0[a]|1-3[b]E4");
}

TEST(LineMaker, StartForgetsThePreviousStream) {
  LineRecorder recorder;
  LineMaker maker(recorder);
  maker.Start();
  maker.Receive(ConstData(std::string_view("abc\r")));
  // Abandoned without End: the pending CR and the offset must not leak into the next stream.
  DataReceiver::ReceiveAll(maker, ConstData(std::string_view("\nx")));
  EXPECT_EQ(recorder.log, "S0[abc]S0|0-1[x]E2");
}

}  // namespace
