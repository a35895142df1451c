#include "Shared/Portable/Actions/ActionSubstitutionMaker.h"

#include "Shared/Portable/Actions/ActionSubstitutionReceiver.h"
#include "Shared/Portable/Lines/LineMaker.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Writes the calls into one text: "<" and ">" for the start and end of a
// substitution, "|" for a line end, and the text as it comes. Pieces of text
// run together, so differently split inputs compare equal.
class SubstitutionRecorder : public ActionSubstitutionReceiver {
public:
  void Start(std::uint64_t) override { ++starts; }
  void Text(ConstData text) override {
    EXPECT_FALSE(text.Empty());
    log += text.View();
  }
  void EndLine(LineBreakOffsets) override { log += "|"; }
  void End(std::uint64_t) override { ++ends; }
  void BeginSubstitution() override { log += "<"; }
  void EndSubstitution() override { log += ">"; }

  std::string log;
  int starts = 0;
  int ends = 0;
};

struct Case {
  std::string_view script;
  std::string_view events;
};

constexpr Case cases[] = {
    {"", ""},
    {"plain text", "plain text"},
    {"a {b} c", "a <b> c"},
    {"{a}{b}", "<a><b>"},
    {"{}", "<>"},
    // A doubled brace is one literal brace; outside a substitution "}" needs
    // no doubling and inside "{" none.
    {"{{x}}", "{x}}"},
    {"{a}}b}", "<a}b>"},
    {"{a{b}", "<a{b>"},
    {"{{{b}}}", "{<b}>"},
    {"a}", "a}"},
    // A substitution ends with its line; a brace left open takes effect.
    {"x{", "x<"},
    {"{a", "<a"},
    {"{a}", "<a>"},
    {"{a}\n}b", "<a>|}b"},
    {"{a\n}b", "<a|}b"},
    {"a{\r\n{{b}", "a<|{b}"},
    {"{a}}\n", "<a}|"},
};

std::string Events(const std::vector<std::string_view>& pieces) {
  SubstitutionRecorder recorder;
  ActionSubstitutionMaker maker(recorder);
  LineMaker lines(maker);
  lines.Start();
  for (std::string_view piece : pieces) lines.Receive(ConstData(piece));
  lines.End();
  EXPECT_EQ(recorder.starts, 1);
  EXPECT_EQ(recorder.ends, 1);
  return recorder.log;
}

TEST(ActionSubstitutionMaker, MarksSubstitutionsAndUndoublesBraces) {
  for (const Case& c : cases) EXPECT_EQ(Events({c.script}), c.events) << testing::PrintToString(c.script);
}

TEST(ActionSubstitutionMaker, AnySplitOfTheScriptGivesTheSameEvents) {
  for (const Case& c : cases) {
    for (std::size_t cut = 0; cut <= c.script.size(); ++cut) {
      EXPECT_EQ(Events({c.script.substr(0, cut), c.script.substr(cut)}), c.events)
          << testing::PrintToString(c.script) << " cut at " << cut;
    }
    std::vector<std::string_view> bytes;
    for (std::size_t i = 0; i < c.script.size(); ++i) bytes.push_back(c.script.substr(i, 1));
    EXPECT_EQ(Events(bytes), c.events) << testing::PrintToString(c.script) << " byte by byte";
  }
}

TEST(ActionSubstitutionMaker, StartForgetsAnUnfinishedLine) {
  SubstitutionRecorder recorder;
  ActionSubstitutionMaker maker(recorder);
  maker.Start(0);
  maker.ReceiveText(ConstData(std::string_view("{a")));
  maker.Start(0);
  maker.ReceiveText(ConstData(std::string_view("b}{")));
  maker.End(3);
  EXPECT_EQ(recorder.log, "<ab}<");
}

}  // namespace
