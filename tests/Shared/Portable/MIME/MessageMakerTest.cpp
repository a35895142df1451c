#include "Shared/Portable/MIME/MessageMaker.h"

#include "Shared/Portable/Lines/LineMaker.h"
#include "tests/Shared/Portable/MIME/MessageRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// The merged events of a message pushed as bytes in the given pieces.
std::string Parse(const std::vector<std::string_view>& pieces) {
  MessageRecorder recorder;
  MessageMaker maker(recorder);
  LineMaker lines(maker);
  lines.Start();
  for (std::string_view piece : pieces) lines.Receive(ConstData(piece));
  lines.End();
  return MergeValuePieces(recorder.log);
}

struct Case {
  std::string_view name;
  std::string_view input;
  std::string_view events;
};

const Case cases[] = {
    {"folded value joined by one space", "Subject: a\r\n b\r\n\r\nbody",
     "S0H0<subject>{a b}!/H14B18S18[body]E22M22"},
    {"three lines, tabs and blanks after each break", "X-Long: one\r\n\t  two\r\n three\r\n\r\n",
     "S0H0<x-long>{one two three}!/H27B31S31E31M31"},
    {"no blank after the colon", "Content-Type:text/plain\r\n\r\n",
     "S0H0<content-type>{text/plain}!/H23B27S27E27M27"},
    {"several blanks after the colon", "Content-Type:   text/plain\r\n\r\n",
     "S0H0<content-type>{text/plain}!/H26B30S30E30M30"},
    {"trailing blanks kept", "A: x  \n\n", "S0H0<a>{x  }!/H6B8S8E8M8"},
    {"two fields, the next ends the previous", "A: 1\r\nB: 2\r\n\r\n", "S0H0<a>{1}!/H4H6<b>{2}!/H10B14S14E14M14"},
    {"first line empty: no fields", "\r\nbody", "S0B2S2[body]E6M6"},
    {"no empty line: empty body at the end", "A: 1", "S0H0<a>{1}!/H4B4S4E4M4"},
    {"no empty line after a break", "A: 1\r\n", "S0H0<a>{1}!/H4B6S6E6M6"},
    {"a line without colon and its continuation are dropped", "junk\r\n more\r\nA: 1\r\n\r\n",
     "S0H13<a>{1}!/H17B21S21E21M21"},
    {"name not trimmed", "Name : x\n\n", "S0H0<name >{x}!/H8B10S10E10M10"},
    {"empty name", ":x\n\n", "S0H0<>{x}!/H2B4S4E4M4"},
    {"body lines with their breaks", "A: 1\n\nx\ny\n", "S0H0<a>{1}!/H4B6S6[x]|7-8[y]|9-10E10M10"},
    {"empty body line kept", "A: 1\n\n\nz", "S0H0<a>{1}!/H4B6S6|6-7[z]E8M8"},
};

TEST(MessageMakerTest, HeaderFieldsAndBody) {
  for (const Case& c : cases) EXPECT_EQ(Parse({c.input}), c.events) << c.name;
}

TEST(MessageMakerTest, PushesSplitAnywhereGiveTheSameEvents) {
  for (const Case& c : cases) {
    for (std::size_t cut = 0; cut <= c.input.size(); ++cut)
      EXPECT_EQ(Parse({c.input.substr(0, cut), c.input.substr(cut)}), c.events) << c.name << " cut at " << cut;
    std::vector<std::string_view> bytes;
    for (std::size_t i = 0; i < c.input.size(); ++i) bytes.push_back(c.input.substr(i, 1));
    EXPECT_EQ(Parse(bytes), c.events) << c.name << " byte by byte";
  }
}

TEST(MessageMakerTest, NamesOf48BytesOrMoreAreNotReported) {
  const std::string fits(47, 'N');
  const std::string tooLong(48, 'N');
  EXPECT_EQ(Parse({fits + ": v\n\n"}), "S0H0<" + std::string(47, 'n') + ">{v}!/H50B52S52E52M52");
  EXPECT_EQ(Parse({tooLong + ": v\nB: w\n\n"}), "S0H52<b>{w}!/H56B58S58E58M58");
}

TEST(MessageMakerTest, MakerServesMessagesInTurn) {
  MessageRecorder recorder;
  MessageMaker maker(recorder);
  LineMaker lines(maker);
  DataReceiver::ReceiveAll(lines, ConstData(std::string_view("A: 1\n\nbody one")));
  recorder.log.clear();
  DataReceiver::ReceiveAll(lines, ConstData(std::string_view("B: 2\n\nbody two")));
  EXPECT_EQ(MergeValuePieces(recorder.log), "S0H0<b>{2}!/H4B6S6[body two]E14M14");
}

}  // namespace
