#include "Shared/Portable/Text/TextEncodingDataRemover.h"

#include "Shared/Portable/Text/TextEncodingDataLabeller.h"
#include "Shared/Portable/Text/UStringBuilder.h"
#include "tests/Shared/Portable/Pipeline/RecordingReceiver.h"

#include <gtest/gtest.h>

namespace {

TEST(TextEncodingDataRemover, PassesTextBytesUnchanged) {
  RecordingReceiver bytes;
  TextEncodingDataRemover<UTF8> remover(bytes);
  remover.Start();
  remover.Receive(UTF8Ref("caf\xc3\xa9"));
  remover.Receive(UTF8Ref());
  remover.Receive(UTF8Ref("\xff"));
  remover.End();
  const std::vector<std::string> expected = {"S", "R:caf\xc3\xa9", "R:", "R:\xff", "E"};
  EXPECT_EQ(bytes.calls, expected);
}

TEST(TextEncodingDataLabeller, LabelsBytesAsTextWithoutChecking) {
  UStringBuilder<UTF8> builder;
  TextEncodingDataLabeller<UTF8> labeller(&builder);
  DataReceiver::ReceiveAllPieces(labeller, {ConstData("ab\xff"), ConstData(""), ConstData("\xc3")});
  EXPECT_EQ(builder.Take().View(), "ab\xff\xc3");
}

}  // namespace
