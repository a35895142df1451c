#include "Shared/Portable/Pipeline/DataTee.h"

#include "tests/Shared/Portable/Pipeline/RecordingReceiver.h"

#include <gtest/gtest.h>

namespace {

using Calls = std::vector<std::string>;

TEST(DataTee, EveryTargetSeesTheWholeStreamInOrder) {
  RecordingReceiver a, b, c;
  DataTee3 tee(a, b, c);
  DataReceiver::ReceiveAllPieces(tee, {ConstData(std::string_view("he")), ConstData(std::string_view("llo"))});
  const Calls expected{"S", "R:he", "R:llo", "E"};
  EXPECT_EQ(a.calls, expected);
  EXPECT_EQ(b.calls, expected);
  EXPECT_EQ(c.calls, expected);
}

TEST(DataTee, FailingSecondTargetHasAlreadyFedTheFirst) {
  RecordingReceiver first, second, third;
  second.failOnReceive = true;
  DataTee3 tee(first, second, third);
  tee.Start();
  EXPECT_THROW(tee.Receive(ConstData(std::string_view("x"))), RecordingReceiver::Failure);
  EXPECT_EQ(first.calls, (Calls{"S", "R:x"}));
  EXPECT_EQ(second.calls, (Calls{"S"}));
  EXPECT_EQ(third.calls, (Calls{"S"})) << "the fan-out stops at the failing target";

  RecordingReceiver one, two;
  two.failOnReceive = true;
  DataTee2 pair(one, two);
  EXPECT_THROW(DataReceiver::ReceiveAll(pair, ConstData(std::string_view("y"))), RecordingReceiver::Failure);
  EXPECT_EQ(one.calls, (Calls{"S", "R:y"})) << "no End after the failure";
}

}  // namespace
