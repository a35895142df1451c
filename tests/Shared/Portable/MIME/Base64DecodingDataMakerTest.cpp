#include "Shared/Portable/MIME/Base64DecodingDataMaker.h"

#include "Shared/Portable/Lines/LineMaker.h"
#include "tests/Shared/Portable/MIME/ByteRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// Cuts the text into lines and decodes them, with the chunks cut at `cut`.
ByteRecorder Decode(Base64DecodingDataMaker& maker, std::string_view text, std::size_t cut) {
  ByteRecorder bytes;
  maker.SetTarget(bytes);
  LineMaker lines(maker);
  lines.Start();
  lines.Receive(ConstData(text.substr(0, cut)));
  lines.Receive(ConstData(text.substr(cut)));
  lines.End();
  return bytes;
}

}  // namespace

TEST(Base64DecodingDataMaker, LinesDecodeAsOneStringHoweverCut) {
  // "Hello, world!" with its groups split over three lines and CR LF, LF breaks.
  const std::string_view text = "SGVsbG8s\r\nIHdv\ncmxkIQ==\r\n";
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    Base64DecodingDataMaker maker;
    const ByteRecorder bytes = Decode(maker, text, cut);
    EXPECT_EQ(bytes.data, "Hello, world!") << cut;
    EXPECT_EQ(bytes.starts, 1) << cut;
    EXPECT_EQ(bytes.ends, 1) << cut;
  }
}

TEST(Base64DecodingDataMaker, LongOutputArrivesInShortChunks) {
  // 120 zero bytes.
  const std::string text(160, 'A');
  Base64DecodingDataMaker maker;
  const ByteRecorder bytes = Decode(maker, text, 0);
  EXPECT_EQ(bytes.data, std::string(120, '\0'));
  for (std::size_t size : bytes.chunkSizes) EXPECT_LE(size, Base64DecodingDataMaker::ChunkCapacity);
}

TEST(Base64DecodingDataMaker, EachStreamStartsWithoutLeftOverBits) {
  Base64DecodingDataMaker maker;
  // A trailing lone character leaves 6 bits that must not reach the next stream.
  EXPECT_EQ(Decode(maker, "YWJj\nZ", 0).data, "abc");
  EXPECT_EQ(Decode(maker, "YWJj", 0).data, "abc");
}
