#include "Shared/Portable/Archives/ChecksumReceiver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ChecksumCase {
  std::string content;
  std::uint32_t checkValue;
};

class ChecksumReceiverTest : public ::testing::TestWithParam<ChecksumCase> {};

TEST_P(ChecksumReceiverTest, GivesTheCheckValueHoweverTheContentIsSplit) {
  const ChecksumCase& c = GetParam();
  ChecksumReceiver whole;
  DataReceiver::ReceiveAll(whole, std::string_view(c.content));
  EXPECT_EQ(whole.CheckValue(), c.checkValue);
  EXPECT_EQ(whole.Register(), ~c.checkValue);

  ChecksumReceiver bytewise;
  bytewise.Start();
  for (const char& byte : c.content) bytewise.Receive(ConstData(&byte, 1));
  bytewise.End();
  EXPECT_EQ(bytewise.CheckValue(), c.checkValue);
}

INSTANTIATE_TEST_SUITE_P(Contents, ChecksumReceiverTest,
                         ::testing::Values(ChecksumCase{"", 0x00000000}, ChecksumCase{"123456789", 0xFC891918},
                                           ChecksumCase{"a", 0x19939B6B},
                                           ChecksumCase{"The quick brown fox jumps over the lazy dog", 0x459DEE61}));

TEST(ChecksumReceiver, StartBeginsAFreshValue) {
  ChecksumReceiver checksum;
  DataReceiver::ReceiveAll(checksum, std::string_view("something else"));
  DataReceiver::ReceiveAll(checksum, std::string_view("123456789"));
  EXPECT_EQ(checksum.CheckValue(), 0xFC891918u);
}

}  // namespace
