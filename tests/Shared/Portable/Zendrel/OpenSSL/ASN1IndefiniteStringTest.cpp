#include "Shared/Portable/Zendrel/OpenSSL/ASN1IndefiniteString.h"

#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/XML/FormatError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values) bytes.push_back(static_cast<char>(value));
  return bytes;
}

std::string Content(std::size_t length) {
  std::string content(length, '\0');
  for (std::size_t i = 0; i < length; ++i) content[i] = static_cast<char>(i * 7 + 3);
  return content;
}

// Encodes the content fed in pieces of the given size.
std::string Encode(const std::string& content, std::size_t bufferSize, std::size_t pieceSize) {
  std::vector<std::uint8_t> buffer(bufferSize);
  std::string encoded;
  StringReceiver receiver(encoded);
  ASN1IndefiniteStringEncoder encoder(receiver, MutableData(buffer.data(), buffer.size()));
  encoder.Start();
  for (std::size_t at = 0; at < content.size(); at += pieceSize)
    encoder.Receive(ConstData(std::string_view(content).substr(at, pieceSize)));
  encoder.End();
  return encoded;
}

std::string Decode(const std::string& encoded) {
  ConstDataReader source{ConstData(encoded)};
  ASN1IndefiniteStringDecoder decoder(source);
  std::string content;
  char chunk[300];
  while (!decoder.AtEnd()) {
    MutableData range(chunk, sizeof chunk);
    decoder.ReadSome(range);
    content.append(chunk, reinterpret_cast<char*>(range.begin));
  }
  return content;
}

TEST(ASN1IndefiniteStringTest, SegmentsAreFullBuffersButTheLast) {
  const std::string content = Content(2500);
  std::string expected = Bytes({0xA0, 0x80});
  expected += Bytes({0x04, 0x82, 0x04, 0x00}) + content.substr(0, 1024);
  expected += Bytes({0x04, 0x82, 0x04, 0x00}) + content.substr(1024, 1024);
  expected += Bytes({0x04, 0x82, 0x01, 0xC4}) + content.substr(2048);
  expected += Bytes({0x00, 0x00});
  for (std::size_t piece : {1U, 7U, 1024U, 5000U}) {
    const std::string encoded = Encode(content, 1024, piece);
    EXPECT_EQ(encoded, expected) << piece;
    EXPECT_EQ(Decode(encoded), content) << piece;
  }
  EXPECT_EQ(Encode("", 1024, 1), Bytes({0xA0, 0x80, 0x00, 0x00}));
  EXPECT_EQ(Decode(Bytes({0xA0, 0x80, 0x00, 0x00})), "");
}

TEST(ASN1IndefiniteStringTest, SegmentLengthsTakeTheShortestDERForm) {
  const struct {
    std::size_t size;
    std::string header;
  } cases[] = {
      {1, Bytes({0x04, 0x01})},
      {127, Bytes({0x04, 0x7F})},
      {128, Bytes({0x04, 0x81, 0x80})},
      {255, Bytes({0x04, 0x81, 0xFF})},
      {256, Bytes({0x04, 0x82, 0x01, 0x00})},
      {65536, Bytes({0x04, 0x83, 0x01, 0x00, 0x00})},
  };
  for (const auto& c : cases) {
    const std::string content = Content(c.size);
    const std::string encoded = Encode(content, c.size, 4096);
    EXPECT_EQ(encoded.substr(2, c.header.size()), c.header) << c.size;
    EXPECT_EQ(encoded.size(), 2 + c.header.size() + c.size + 2) << c.size;
    EXPECT_EQ(Decode(encoded), content) << c.size;
  }
}

TEST(ASN1IndefiniteStringTest, DecoderRefusesBadFramingAndSkipsEmptySegments) {
  const std::string badFraming[] = {
      Bytes({0x30, 0x80, 0x00, 0x00}),        // not [0]
      Bytes({0xA0, 0x05, 0x00, 0x00}),        // definite length
      Bytes({0xA0, 0x80, 0x05, 0x00}),        // segment that is not an OCTET STRING
      Bytes({0xA0, 0x80, 0x00, 0x01}),        // broken end-of-contents
      Bytes({0xA0, 0x80, 0x04, 0x01, 0x41, 0x02}),
  };
  for (const std::string& encoded : badFraming) EXPECT_THROW(Decode(encoded), FormatError);
  EXPECT_THROW(Decode(Bytes({0xA0, 0x80, 0x04, 0x05, 0x41})), NoMoreData);
  EXPECT_THROW(Decode(Bytes({0xA0, 0x80, 0x04, 0x01, 0x41})), NoMoreData);
  EXPECT_THROW(Decode(Bytes({0xA0, 0x80, 0x04, 0x80})), std::exception);  // indefinite segment length

  // An empty segment in the middle does not end the value.
  EXPECT_EQ(Decode(Bytes({0xA0, 0x80, 0x04, 0x00, 0x04, 0x02, 0x41, 0x42, 0x04, 0x00, 0x00, 0x00})), "AB");
}

}  // namespace
