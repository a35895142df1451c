#include "Shared/Portable/Lines/LineFlattener.h"

#include "Shared/Portable/Lines/IgnoreLineReceiver.h"
#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::string_view crlf = "\r\n";

std::string Flatten(std::string_view input, std::string_view separator) {
  std::string output;
  StringReceiver collector(output);
  LineFlattener flattener(ConstData(separator), collector);
  LineMaker lines(flattener);
  DataReceiver::ReceiveAll(lines, ConstData(input));
  return output;
}

TEST(LineFlattener, PutsTheSeparatorInPlaceOfEachBreak) {
  EXPECT_EQ(Flatten("a\nb\nc", crlf), "a\r\nb\r\nc");
  EXPECT_EQ(Flatten("a\nb\n", crlf), "a\r\nb\r\n");
  EXPECT_EQ(Flatten("a\r\n\nb", "|"), "a||b");
  EXPECT_EQ(Flatten("", crlf), "");
}

TEST(LineFlattener, EndReleasesTheTargetUntilItIsBoundAgain) {
  std::string first, second;
  StringReceiver firstCollector(first), secondCollector(second);
  LineFlattener flattener(ConstData(crlf), firstCollector);
  LineMaker lines(flattener);
  DataReceiver::ReceiveAll(lines, ConstData(std::string_view("a\nb")));
  flattener.Init(ConstData(std::string_view(" ")), secondCollector);
  DataReceiver::ReceiveAll(lines, ConstData(std::string_view("c\nd")));
  EXPECT_EQ(first, "a\r\nb");
  EXPECT_EQ(second, "c d");
}

TEST(IgnoreLineReceiver, TakesAnyStream) {
  LineMaker lines(IgnoreLineReceiver::Instance());
  DataReceiver::ReceiveAll(lines, ConstData(std::string_view("a\r\nb\n")));
  EXPECT_EQ(&IgnoreLineReceiver::Instance(), &IgnoreLineReceiver::Instance());
}

}  // namespace
