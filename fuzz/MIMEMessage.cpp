// The MIME receivers: a nested document (multipart parts of every subtype,
// digests, message/rfc822) walked part by part, each header value read as a
// structured field (Content-Disposition) and as text with encoded words. The
// first input byte chooses the size of the pieces the document comes in.
#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/MIME/ContentDispositionReceiver.h"
#include "Shared/Portable/MIME/DigestSplitterFactory.h"
#include "Shared/Portable/MIME/HeaderTranscoder.h"
#include "Shared/Portable/MIME/MediaTypes.h"
#include "Shared/Portable/MIME/MessageMaker.h"
#include "Shared/Portable/MIME/MessagePartMaker.h"
#include "Shared/Portable/MIME/MessagePartReceiver.h"
#include "Shared/Portable/MIME/RFC822SplitterFactory.h"
#include "Shared/Portable/MIME/StructuredFieldMaker.h"
#include "Shared/Portable/MIME/TextHeaderDecoder.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <exception>
#include <string>

namespace {

// Collects a header value, then reads it both ways when the header ends.
class ValueReader : public DataReceiver {
public:
  void Start() override { value_.clear(); }
  void Receive(ConstData range) override { value_.append(range.View()); }
  void End() override {}
  void Read() {
    try {
      ContentDispositionReceiver disposition;
      StructuredFieldMaker fields(disposition);
      DataReceiver::ReceiveAll(fields, ConstData(value_));
    } catch (const std::exception&) {
    }
    try {
      HeaderTranscoder transcoder;
      TextHeaderDecoder decoder;
      decoder.SetTarget(transcoder);
      DataReceiver::ReceiveAll(decoder, ConstData(value_));
    } catch (const std::exception&) {
    }
  }

private:
  std::string value_;
};

class BodySink : public LineReceiver {
public:
  void Start(std::uint64_t) override {}
  void ReceiveText(ConstData) override {}
  void EndLine(LineBreakOffsets) override {}
  void End(std::uint64_t) override {}
};

class PartWalker : public MessagePartReceiver {
public:
  void Start(std::uint64_t) override {}
  DataReceiver& Header(std::uint64_t, ConstData) override {
    pending_ = true;
    return value_;
  }
  void EndHeader(std::uint64_t) override { Flush(); }
  LineReceiver& Body(std::uint64_t) override {
    Flush();
    return body_;
  }
  void End(std::uint64_t) override { Flush(); }
  bool IsSplit(std::uint64_t, std::uint32_t contentType) override {
    return MediaTypeOfCode(contentType) == MediaTypes::Multipart || contentType == MediaTypes::MessageRFC822;
  }
  void EndSplit(std::uint64_t, std::uint32_t) override {}
  MessageSplitterFactory& SplitterFactory(std::uint32_t contentType) override {
    if (contentType == MediaTypes::MessageRFC822) return messages_;
    return digests_;
  }
  std::uint32_t PartType(std::uint32_t parentType) override {
    return parentType == MediaTypes::MultipartDigest ? MediaTypes::MessageRFC822 : MediaTypes::TextPlain;
  }

private:
  void Flush() {
    if (pending_) value_.Read();
    pending_ = false;
  }

  ValueReader value_;
  BodySink body_;
  bool pending_ = false;
  DigestSplitterFactory digests_;
  RFC822SplitterFactory messages_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0];
  const std::uint8_t* end = data + size;
  PartWalker walker;
  MessagePartMaker maker;
  maker.SetTarget(walker);
  MessageMaker messages(maker);
  LineMaker lines(messages);
  try {
    lines.Start();
    for (const std::uint8_t* at = data + 1; at < end; at += std::min<std::size_t>(piece, end - at))
      lines.Receive(ConstData(at, at + std::min<std::size_t>(piece, end - at)));
    lines.End();
  } catch (const std::exception&) {
    // MessageNestingTooDeep and the limits of the parts.
  }
  return 0;
}
