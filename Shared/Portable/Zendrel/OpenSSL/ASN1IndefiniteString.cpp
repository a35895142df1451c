#include "Shared/Portable/Zendrel/OpenSSL/ASN1IndefiniteString.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/XML/FormatError.h"
#include "Shared/Portable/Zendrel/OpenSSL/DERElementReader.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kOpening[] = {0xA0, 0x80};
constexpr std::uint8_t kEndOfContents[] = {0x00, 0x00};
constexpr std::uint8_t kOctetStringTag = 0x04;

}  // namespace

ASN1IndefiniteStringEncoder::ASN1IndefiniteStringEncoder(DataReceiver& next, MutableData segmentBuffer)
    : next_(next), segment_(segmentBuffer) {
  ORV_REQUIRE(!segmentBuffer.Empty());
}

void ASN1IndefiniteStringEncoder::Start() {
  segment_.cursor = segment_.start;
  next_.Start();
  next_.Receive(ConstData(kOpening, sizeof kOpening));
}

void ASN1IndefiniteStringEncoder::Receive(ConstData range) {
  while (!range.Empty()) {
    MutableData room = segment_.Free();
    CopyIntoRange(range, room);
    segment_.cursor = room.begin;
    if (segment_.Free().Empty()) EmitSegment();
  }
}

void ASN1IndefiniteStringEncoder::End() {
  if (!segment_.Filled().Empty()) EmitSegment();
  next_.Receive(ConstData(kEndOfContents, sizeof kEndOfContents));
  next_.End();
}

void ASN1IndefiniteStringEncoder::EmitSegment() {
  const ConstData content = segment_.Filled();
  const std::size_t length = content.Length();
  std::uint8_t header[6] = {kOctetStringTag};
  std::size_t headerLength = 2;
  if (length < 0x80) {
    header[1] = static_cast<std::uint8_t>(length);
  } else {
    int octets = 1;
    while (octets < 4 && (length >> (8 * octets)) != 0) ++octets;
    header[1] = static_cast<std::uint8_t>(0x80 | octets);
    for (int i = 0; i < octets; ++i)
      header[2 + i] = static_cast<std::uint8_t>(length >> (8 * (octets - 1 - i)));
    headerLength = 2 + static_cast<std::size_t>(octets);
  }
  next_.Receive(ConstData(header, headerLength));
  next_.Receive(content);
  segment_.cursor = segment_.start;
}

ASN1IndefiniteStringDecoder::ASN1IndefiniteStringDecoder(DataReader& source) : source_(source) {
  if (ReadByte() != kOpening[0] || ReadByte() != kOpening[1]) throw FormatError();
  ReadSegmentHeader();
}

std::uint8_t ASN1IndefiniteStringDecoder::ReadByte() {
  std::uint8_t byte = 0;
  source_.Read(MutableData(&byte, 1));
  return byte;
}

void ASN1IndefiniteStringDecoder::ReadSegmentHeader() {
  for (;;) {
    const std::uint8_t tag = ReadByte();
    if (tag == kOctetStringTag) {
      left_ = ReadDERLengthOnly(source_);
      if (left_ != 0) return;
    } else if (tag == 0x00) {
      if (ReadByte() != 0x00) throw FormatError();
      left_ = 0;
      return;
    } else {
      throw FormatError();
    }
  }
}

void ASN1IndefiniteStringDecoder::ReadSome(MutableData& range) {
  if (left_ == 0 || range.Empty()) return;
  const std::size_t count = std::min<std::size_t>(range.Length(), left_);
  source_.Read(MutableData(range.begin, count));
  range.begin += count;
  left_ -= static_cast<std::uint32_t>(count);
  if (left_ == 0) ReadSegmentHeader();
}
