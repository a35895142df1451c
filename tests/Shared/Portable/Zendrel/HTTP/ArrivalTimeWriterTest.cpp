#include "Shared/Portable/Zendrel/HTTP/ArrivalTimeWriter.h"

#include "Shared/Portable/Pipeline/StringReceiver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ArrivalTimeWriter, WritesTheFormatByteAndOneRecordPerContiguousReport) {
  std::string bytes;
  StringReceiver target(bytes);
  ArrivalTimeWriter writer(target);
  writer.Start();
  writer.Arrival(0, 0x0102, 0x1'0A0B0C0Du);  // the stamp keeps its low 32 bits
  writer.Arrival(5, 10, 7);                   // not where the last report ended: dropped
  writer.Arrival(0x0102, 3, 0x20);
  writer.End();
  EXPECT_EQ(bytes, std::string("\x00"
                               "\x00\x00\x01\x02\x0A\x0B\x0C\x0D"
                               "\x00\x00\x00\x03\x00\x00\x00\x20",
                               17));

  // A new stream counts from zero again.
  writer.Start();
  writer.Arrival(0, 1, 1);
  EXPECT_EQ(bytes.size(), 9u);
}

}  // namespace
