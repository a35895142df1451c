#include "Shared/Portable/Actions/ActionRelevanceProcessor.h"

#include "Shared/Portable/Actions/ActionSubstitutionMaker.h"
#include "Shared/Portable/Actions/RelevanceCommentStripper.h"
#include "Shared/Portable/Lines/LineMaker.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The output lines joined by "|", with the stream's Start and End counted.
class OutputLines : public LineReceiver {
public:
  void Start(std::uint64_t) override { ++starts; }
  void ReceiveText(ConstData text) override { text_ += text.View(); }
  void EndLine(LineBreakOffsets) override { text_ += "|"; }
  void End(std::uint64_t) override { ++ends; }

  std::string text_;
  int starts = 0;
  int ends = 0;
};

// A relevance chain that passes the text on unchanged and keeps a copy of each
// stream it carried.
class RecordingChain : public DataReceiver {
public:
  RecordingChain(DataReceiver& target, std::vector<std::string>& streams) : target_(&target), streams_(&streams) {}
  void Start() override {
    streams_->emplace_back();
    target_->Start();
  }
  void Receive(ConstData range) override {
    streams_->back() += range.View();
    target_->Receive(range);
  }
  void End() override { target_->End(); }

private:
  DataReceiver* target_;
  std::vector<std::string>* streams_;
};

// The stripper behind a recorder, as action creation assembles it.
struct StrippingChain : DataReceiver {
  explicit StrippingChain(DataReceiver& target) : stripper(target) {}
  void Start() override { stripper.Start(); }
  void Receive(ConstData range) override { stripper.Receive(range); }
  void End() override { stripper.End(); }
  RelevanceCommentStripper stripper;
};

struct Result {
  std::string output;
  std::vector<std::string> relevance;
};

Result Process(const ActionRelevanceProcessor::RelevanceChainFactory& factory,
               const std::vector<std::string_view>& pieces) {
  OutputLines output;
  ActionRelevanceProcessor processor(factory, output);
  ActionSubstitutionMaker maker(processor);
  LineMaker lines(maker);
  lines.Start();
  for (std::string_view piece : pieces) lines.Receive(ConstData(piece));
  lines.End();
  EXPECT_EQ(output.starts, 1);
  EXPECT_EQ(output.ends, 1);
  return {output.text_, {}};
}

Result Record(const std::vector<std::string_view>& pieces) {
  std::vector<std::string> streams;
  Result result = Process(
      [&streams](DataReceiver& target) { return std::make_unique<RecordingChain>(target, streams); }, pieces);
  result.relevance = std::move(streams);
  return result;
}

struct Case {
  std::string_view script;
  std::string_view output;  // lines joined by "|"
  std::vector<std::string> relevance;
};

const Case unchangedCases[] = {
    {"", "", {}},
    {"plain {{braces}} only {{", "plain {{braces}} only {{", {}},
    {"a } b }}", "a } b }}", {}},
    {"run {name of it} now", "run {name of it} now", {"name of it"}},
    {"{a}{b}", "{a}{b}", {"a", "b"}},
    {"{}", "{}", {""}},
    // The chain gets a substitution's "}" doubled, as it is written back.
    {"{\"x}}y\"}", "{\"x}}y\"}", {"\"x}}y\""}},
    {"a {{{b}}} c", "a {{{b}}} c", {"b}}"}},
    {"{a{b}", "{a{b}", {"a{b"}},
    {"{a}\r\n{{b\n\n{c}}}", "{a}|{{b||{c}}}", {"a", "c}}"}},
    // A substitution left open ends with its line, without a closing brace.
    {"x {abc\nnext {d", "x {abc|next {d", {"abc", "d"}},
    {"x {", "x {", {""}},
};

TEST(ActionRelevanceProcessor, WritesScriptsBackWithTheirBracesAndOnlySubstitutionsReachTheChain) {
  for (const Case& c : unchangedCases) {
    const Result result = Record({c.script});
    EXPECT_EQ(result.output, c.output) << testing::PrintToString(c.script);
    EXPECT_EQ(result.relevance, c.relevance) << testing::PrintToString(c.script);
  }
}

TEST(ActionRelevanceProcessor, AnySplitOfTheScriptGivesTheSameOutput) {
  for (const Case& c : unchangedCases) {
    for (std::size_t cut = 0; cut <= c.script.size(); ++cut) {
      const Result result = Record({c.script.substr(0, cut), c.script.substr(cut)});
      EXPECT_EQ(result.output, c.output) << testing::PrintToString(c.script) << " cut at " << cut;
      EXPECT_EQ(result.relevance, c.relevance) << testing::PrintToString(c.script) << " cut at " << cut;
    }
  }
}

Result Strip(const std::vector<std::string_view>& pieces) {
  return Process([](DataReceiver& target) { return std::make_unique<StrippingChain>(target); }, pieces);
}

TEST(ActionRelevanceProcessor, StripsCommentsFromSubstitutionsOnly) {
  const struct {
    std::string_view script;
    std::string_view output;
  } cases[] = {
      {"run {a /* note */ b} now", "run {a   b} now"},
      {"{{literal /* not a comment */}} {x/**/y}", "{{literal /* not a comment */}} {x y}"},
      {"{\"/* in a string */\" /* gone */}", "{\"/* in a string */\"  }"},
      // A "}" in a comment is written doubled, like any other.
      {"{x /* }} */ y}", "{x   y}"},
      {"{a/*1*/}\r\n{b/*2*/}", "{a }|{b }"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Strip({c.script}).output, c.output) << testing::PrintToString(c.script);
    for (std::size_t cut = 0; cut <= c.script.size(); ++cut) {
      EXPECT_EQ(Strip({c.script.substr(0, cut), c.script.substr(cut)}).output, c.output)
          << testing::PrintToString(c.script) << " cut at " << cut;
    }
  }
}

TEST(ActionRelevanceProcessor, ACommentLeftOpenInASubstitutionRaises) {
  // A single "}" in a comment ends the substitution inside the comment.
  for (std::string_view script : {"{a /* b}", "{x /* } */}", "{a /* b\n}", "{a /*"}) {
    EXPECT_THROW(Strip({script}), UnterminatedRelevanceComment) << script;
  }
}

// Writes the relevance text with every ";" turned into a line break.
class LineBreakingChain : public DataReceiver {
public:
  explicit LineBreakingChain(DataReceiver& target) : target_(&target) {}
  void Start() override { target_->Start(); }
  void Receive(ConstData range) override {
    for (const std::uint8_t* at = range.begin; at < range.end; ++at) {
      const char c = *at == ';' ? '\n' : static_cast<char>(*at);
      target_->Receive(ConstData(&c, 1));
    }
  }
  void End() override { target_->End(); }

private:
  DataReceiver* target_;
};

TEST(ActionRelevanceProcessor, LinesAChainWritesJoinTheOutputStream) {
  const Result result =
      Process([](DataReceiver& target) { return std::make_unique<LineBreakingChain>(target); }, {"a {x;y;} b\nc"});
  EXPECT_EQ(result.output, "a {x|y|} b|c");
}

}  // namespace
