#include "Shared/Portable/Lines/LineListMaker.h"

#include "Shared/Portable/Lines/LineMaker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Texts(const LineListMaker::LineList& lines) {
  std::vector<std::string> texts;
  for (const auto& line : lines) texts.push_back(line.ToStdString());
  return texts;
}

TEST(LineListMaker, CollectsTheLinesOfAStream) {
  struct Case {
    std::string_view input;
    std::vector<std::string> lines;
  } cases[] = {
      // End always appends the line in progress, even an empty one.
      {"a\nb\n", {"a", "b", ""}},
      {"a\nb", {"a", "b"}},
      {"", {""}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"caf\xC3\xA9\rx", {"caf\xC3\xA9", "x"}},
  };
  for (const auto& c : cases) {
    LineListMaker::LineList lines;
    LineListMaker maker;
    maker.SetTarget(&lines);
    LineMaker splitter(maker);
    // Byte by byte, so each line arrives in many pieces.
    splitter.Start();
    for (char byte : c.input) splitter.Receive(ConstData(&byte, 1));
    splitter.End();
    EXPECT_EQ(Texts(lines), c.lines) << testing::PrintToString(c.input);
  }
}

TEST(LineListMaker, StartReplacesTheListAndAppendAddsToTheLineInProgress) {
  LineListMaker::LineList lines{CopiedUString<UTF8>(UTF8Ref("old"))};
  LineListMaker maker;
  maker.SetTarget(&lines);
  maker.Start(0);
  maker.ReceiveText(ConstData(std::string_view("ab")));
  maker.Append(UTF8Ref("cd"));
  maker.EndLine({4, 5});
  maker.Append(UTF8Ref("e"));
  maker.End(6);
  EXPECT_EQ(Texts(lines), (std::vector<std::string>{"abcd", "e"}));

  // A second stream starts from an empty list and an empty line.
  maker.Start(0);
  maker.ReceiveText(ConstData(std::string_view("x")));
  maker.Start(0);
  maker.End(0);
  EXPECT_EQ(Texts(lines), (std::vector<std::string>{""}));
}

}  // namespace
