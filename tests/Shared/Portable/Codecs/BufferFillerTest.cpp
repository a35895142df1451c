#include "Shared/Portable/Codecs/BufferFiller.h"

#include "Shared/Portable/Codecs/HexDecoder.h"
#include "Shared/Portable/Pipeline/FillBuffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class BufferFillerTest : public ::testing::Test {
protected:
  std::uint8_t storage[20] = {};
  FillBuffer buffer{MutableData(storage, sizeof storage)};
  HexDecoder decoder;
  BufferFiller filler{&buffer, &decoder};
};

TEST_F(BufferFillerTest, FillsTheBufferAndDropsWhatDoesNotFit) {
  std::string digits;
  for (int i = 0; i < 25; ++i) digits += "a5";
  DataReceiver::ReceiveAll(filler, ConstData(digits));
  EXPECT_EQ(buffer.Filled().Length(), 20u);
  EXPECT_EQ(buffer.Filled().View(), std::string(20, '\xa5'));
}

TEST_F(BufferFillerTest, StartEmptiesTheBufferAndEndUnbinds) {
  DataReceiver::ReceiveAll(filler, ConstData(std::string_view("0102")));
  ASSERT_EQ(buffer.Filled().Length(), 2u);

  filler.SetBuffer(&buffer);
  filler.SetFilter(&decoder);
  DataReceiver::ReceiveAll(filler, ConstData(std::string_view("ff")));
  EXPECT_EQ(buffer.Filled().View(), "\xff");

  filler.Start();
  EXPECT_THROW(filler.Receive(ConstData(std::string_view("00"))), NullBufferFiller);
}

TEST_F(BufferFillerTest, RefusesBytesWhenUnbound) {
  BufferFiller noBuffer(nullptr, &decoder);
  noBuffer.Start();
  EXPECT_THROW(noBuffer.Receive(ConstData(std::string_view("00"))), NullBufferFiller);

  BufferFiller noFilter(&buffer, nullptr);
  noFilter.Start();
  EXPECT_THROW(noFilter.Receive(ConstData(std::string_view("00"))), NullBufferFiller);
}

}  // namespace
