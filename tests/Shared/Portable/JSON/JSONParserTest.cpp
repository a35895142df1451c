#include "Shared/Portable/JSON/JSONParser.h"

#include "Shared/Portable/JSON/JSONReceiver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

// Writes the events as one line of text. Text pieces are appended as they
// come, so a string split into several pieces reads like one sent whole.
class EventLog : public JSONReceiver {
public:
  void StartDocument() override { log += "<"; }
  void EndDocument() override { log += ">"; }
  void StartObject() override { log += "{"; }
  void EndObject() override { log += "}"; }
  void StartArray() override { log += "["; }
  void EndArray() override { log += "]"; }
  void StartMemberName() override { log += "name("; }
  void EndMemberName() override { log += ")"; }
  void StartString() override { log += "str("; }
  void EndString() override { log += ")"; }
  void Text(UTF8Ref text) override {
    log.append(text.View());
    ++textEvents;
  }
  void Integer(std::int64_t value) override { log += "int(" + std::to_string(value) + ")"; }
  void Float(double value) override {
    char text[32];
    std::snprintf(text, sizeof text, "float(%.17g)", value);
    log += text;
  }
  void Bool(bool value) override { log += value ? "true" : "false"; }
  void Null() override { log += "null"; }

  std::string log;
  int textEvents = 0;
};

// The events of the text fed in the given pieces, or the name of the
// exception raised. Each piece lies in a buffer that is overwritten once
// Receive returns, so a parser that kept a pointer into it would be caught.
std::string Outcome(const std::vector<std::string_view>& pieces) {
  EventLog events;
  JSONParser parser;
  parser.SetReceiver(&events);
  try {
    parser.Start();
    std::string buffer;
    for (const std::string_view piece : pieces) {
      buffer.assign(piece);
      parser.Receive(UTF8Ref(buffer));
      buffer.assign(buffer.size(), '#');
    }
    parser.End();
  } catch (const DebuggableException& e) {
    return "raises "s + e.what();
  }
  return events.log;
}

std::string Outcome(std::string_view text) { return Outcome(std::vector<std::string_view>{text}); }

std::string Nested(std::size_t depth, std::string_view inner = "") {
  return std::string(depth, '[') + std::string(inner) + std::string(depth, ']');
}

struct Case {
  std::string_view text;
  std::string_view outcome;
};

const Case WellFormed[] = {
    {"{}", "<{}>"},
    {"[]", "<[]>"},
    {" \t\r\n[ ] \r\n\t", "<[]>"},
    {"\xEF\xBB\xBF{}", "<{}>"},
    {"\xEF\xBB\xBF 7", "<int(7)>"},
    {"1", "<int(1)>"},
    {" 1", "<int(1)>"},
    {"42", "<int(42)>"},
    {"-0", "<int(0)>"},
    {"-17", "<int(-17)>"},
    {"9223372036854775807", "<int(9223372036854775807)>"},
    {"-9223372036854775808", "<int(-9223372036854775808)>"},
    {"1.5", "<float(1.5)>"},
    {"1.0e5", "<float(100000)>"},
    {"1.5E+3", "<float(1500)>"},
    {"2.5e-1", "<float(0.25)>"},
    {"-0.5", "<float(-0.5)>"},
    {"true", "<true>"},
    {"false", "<false>"},
    {"null", "<null>"},
    {"\"\"", "<str()>"},
    {"\"plain text\"", "<str(plain text)>"},
    {R"("\"\\\/\b\f\n\r\t")", "<str(\"\\/\b\f\n\r\t)>"},
    {R"("\u0041\u00e9\u20AC")", "<str(A\xC3\xA9\xE2\x82\xAC)>"},
    {R"("\ud83d\ude00")", "<str(\xF0\x9F\x98\x80)>"},
    {R"("\uD83D\uDE00!")", "<str(\xF0\x9F\x98\x80!)>"},
    {"\"raw\tcontrol\x01\"", "<str(raw\tcontrol\x01)>"},
    {R"("a\u0000b")", "<str(a\0b)>"sv},
    {R"({"a":1,"b":[true,null,"x"]})", "<{name(a)int(1)name(b)[truenullstr(x)]}>"},
    {R"( { "a" : { } , "b" : [ 1.5 , -2 ] } )", "<{name(a){}name(b)[float(1.5)int(-2)]}>"},
    {R"({"a":1,"a":2})", "<{name(a)int(1)name(a)int(2)}>"},
    {R"([[],{},[[0]]])", "<[[]{}[[int(0)]]]>"},
};

TEST(JSONParser, ReportsTheEventsOfWellFormedTexts) {
  for (const auto& c : WellFormed) EXPECT_EQ(Outcome(c.text), c.outcome) << c.text;
}

const Case Malformed[] = {
    {"", "InvalidJSON"},
    {"   ", "InvalidJSON"},
    {"\xEF\xBB\xBF", "InvalidJSON"},
    {"\xEF\xBB", "InvalidJSON"},
    {" \xEF\xBB\xBF{}", "InvalidJSON"},
    {"[1,]", "InvalidJSON"},
    {"[,1]", "InvalidJSON"},
    {"[1 2]", "InvalidJSON"},
    {R"({"a":1,})", "InvalidJSON"},
    {"{,}", "InvalidJSON"},
    {"{a:1}", "InvalidJSON"},
    {R"({"a" 1})", "InvalidJSON"},
    {R"({"a":})", "InvalidJSON"},
    {"[", "InvalidJSON"},
    {"{", "InvalidJSON"},
    {"]", "InvalidJSON"},
    {"[}", "InvalidJSON"},
    {"{}}", "InvalidJSON"},
    {"1 2", "InvalidJSON"},
    {"[] x", "InvalidJSON"},
    {"tru", "InvalidJSON"},
    {"truex", "InvalidJSON"},
    {"nul", "InvalidJSON"},
    {"True", "InvalidJSON"},
    {"\"abc", "InvalidJSON"},
    {R"("\x")", "InvalidJSON"},
    {R"("\u12G4")", "InvalidJSON"},
    {R"("\u12")", "InvalidJSON"},
    {R"("\ude00")", "InvalidJSON"},
    {R"("\ud83d")", "InvalidJSON"},
    {R"("\ud83dx")", "InvalidJSON"},
    {R"("\ud83d\n")", "InvalidJSON"},
    {R"("\ud83d\u0041")", "InvalidJSON"},
    {R"("\ud83d\ud83d")", "InvalidJSON"},
    {"007", "InvalidJSON"},
    {"01", "InvalidJSON"},
    {"1e5", "InvalidJSON"},
    {"[1e5]", "InvalidJSON"},
    {"1.e5", "InvalidJSON"},
    {"1.", "InvalidJSON"},
    {".5", "InvalidJSON"},
    {"+1", "InvalidJSON"},
    {"-", "InvalidJSON"},
    {"--1", "InvalidJSON"},
    {"1.5e", "InvalidJSON"},
    {"1.5e+", "InvalidJSON"},
    {"9223372036854775808", "InvalidJSON"},
    {"-9223372036854775809", "InvalidJSON"},
};

TEST(JSONParser, RefusesMalformedTexts) {
  for (const auto& c : Malformed) EXPECT_EQ(Outcome(c.text), "raises class "s + std::string(c.outcome)) << c.text;
}

TEST(JSONParser, NumbersOfMoreThan128CharactersOverflow) {
  // 128 characters still fit: too large for an integer, fine as a float.
  EXPECT_EQ(Outcome(std::string(128, '9')), "raises class InvalidJSON");
  EXPECT_EQ(Outcome("0." + std::string(126, '0')), "<float(0)>");
  EXPECT_EQ(Outcome(std::string(129, '1')), "raises class DataOverflow");
  EXPECT_EQ(Outcome("[-" + std::string(128, '1') + "]"), "raises class DataOverflow");
  EXPECT_EQ(Outcome("1." + std::string(127, '1')), "raises class DataOverflow");
}

// The parser keeps its whole state between pieces: a text split anywhere,
// inside a byte-order mark, an escape, a surrogate pair, a number or a
// keyword included, gives the same events, or the same failure.
TEST(JSONParser, EverySplitParsesAsTheWholeText) {
  std::vector<std::string_view> texts;
  for (const auto& c : WellFormed) texts.push_back(c.text);
  for (const auto& c : Malformed) texts.push_back(c.text);
  const std::string deep = Nested(JSONParser::MaximumNestingDepth + 1);
  texts.push_back(deep);
  const std::string longNumber(129, '1');
  texts.push_back(longNumber);

  for (const std::string_view text : texts) {
    const std::string whole = Outcome(text);
    for (std::size_t split = 0; split <= text.size(); ++split)
      EXPECT_EQ(Outcome({text.substr(0, split), text.substr(split)}), whole) << text << " split at " << split;

    std::vector<std::string_view> bytes;
    for (std::size_t i = 0; i < text.size(); ++i) bytes.push_back(text.substr(i, 1));
    EXPECT_EQ(Outcome(bytes), whole) << text << " byte by byte";
  }
}

TEST(JSONParser, StringRunsBetweenEscapesComeInOneTextEventEach) {
  EventLog events;
  JSONParser parser;
  parser.SetReceiver(&events);
  parser.Start();
  // The first three bytes go through the byte-order-mark check on their own.
  parser.Receive(R"(   ["abc\ndef", ""])");
  parser.End();
  EXPECT_EQ(events.log, "<[str(abc\ndef)str()]>");
  EXPECT_EQ(events.textEvents, 3);  // "abc", the line feed, "def"; none for ""
}

TEST(JSONParser, NestingDeeperThanTheCapIsRefusedBeforeItIsReported) {
  const std::size_t cap = JSONParser::MaximumNestingDepth;
  EXPECT_EQ(Outcome(Nested(cap, "1")), "<" + Nested(cap, "int(1)") + ">");
  EXPECT_EQ(Outcome(Nested(cap + 1)), "raises class JSONNestingTooDeep");

  // Closing a container gives its level back: siblings may each go to the cap.
  const std::string siblings = "[" + Nested(cap - 1) + "," + Nested(cap - 1) + "]";
  EXPECT_EQ(Outcome(siblings), "<[" + Nested(cap - 1) + Nested(cap - 1) + "]>");

  std::string objects;
  for (std::size_t i = 0; i <= cap; ++i) objects += R"({"a":)";
  EXPECT_EQ(Outcome(objects), "raises class JSONNestingTooDeep");

  // A hostile body: the refusal comes at the cap, the events stop there.
  EventLog events;
  JSONParser parser;
  parser.SetReceiver(&events);
  parser.Start();
  EXPECT_THROW(parser.Receive(std::string(100000, '[')), JSONNestingTooDeep);
  EXPECT_EQ(events.log, "<" + std::string(cap, '['));
}

TEST(JSONParser, StartReadsTheNextDocumentAfterAnEndOrAFailure) {
  EventLog events;
  JSONParser parser;
  parser.SetReceiver(&events);
  parser.Start();
  parser.Receive("[1");
  EXPECT_THROW(parser.End(), InvalidJSON);

  events.log.clear();
  parser.Start();
  parser.Receive("{\"a\":\"x");
  EXPECT_THROW(parser.Receive("\\q"), InvalidJSON);

  events.log.clear();
  parser.Start();
  parser.Receive("\xEF\xBB\xBF[2]");
  parser.End();
  parser.Start();
  parser.Receive("3");
  parser.End();
  EXPECT_EQ(events.log, "<[int(2)]><int(3)>");
}

}  // namespace
