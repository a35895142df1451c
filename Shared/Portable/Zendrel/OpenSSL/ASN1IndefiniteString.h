// The segmented form in which streamed content travels: a [0] IMPLICIT
// constructed value of indefinite length made of OCTET STRING segments,
// A0 80, then 04 <DER length> <bytes> per segment, then 00 00.
// The encoder emits one segment each time its buffer fills, so every segment
// but the last has the buffer's size and none is empty.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Pipeline/DataReader.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"
#include "Shared/Portable/Pipeline/FillBuffer.h"

#include <cstdint>

class ASN1IndefiniteStringEncoder : public DataReceiver {
public:
  // The buffer, which must not be empty, outlives the encoder.
  ASN1IndefiniteStringEncoder(DataReceiver& next, MutableData segmentBuffer);

  void Start() override;
  void Receive(ConstData range) override;
  void End() override;

private:
  void EmitSegment();

  DataReceiver& next_;
  FillBuffer segment_;
};

// Reads the content back. FormatError for any unexpected framing byte;
// NoMoreData when the source ends inside the value. Empty segments are
// skipped; only the end-of-contents octets end the value.
class ASN1IndefiniteStringDecoder : public DataReader {
public:
  // Reads the opening octets and the first segment header.
  explicit ASN1IndefiniteStringDecoder(DataReader& source);

  void Rewind() override {}
  bool AtEnd() override { return left_ == 0; }
  void ReadSome(MutableData& range) override;

private:
  std::uint8_t ReadByte();
  void ReadSegmentHeader();

  DataReader& source_;
  std::uint32_t left_ = 0;
};
