#include "Shared/Portable/Archives/CompressionRemover.h"

#include "Shared/Portable/Zlib/ZlibDataMaker.h"

#include <algorithm>
#include <cstring>

CompressionRemover::CompressionRemover(DataReceiver& next, std::uint64_t outputLimit)
    : next_(&next), current_(&next), outputLimit_(outputLimit) {}

CompressionRemover::~CompressionRemover() = default;

void CompressionRemover::Start() {
  current_ = next_;
  headFilled_ = 0;
}

void CompressionRemover::Receive(ConstData range) {
  if (headFilled_ < FramingHeadLength) {
    const std::size_t taken = std::min(range.Length(), FramingHeadLength - headFilled_);
    if (taken != 0) std::memcpy(head_ + headFilled_, range.begin, taken);
    headFilled_ += taken;
    range.begin += taken;
    if (headFilled_ < FramingHeadLength) return;
    if (StartsWithCompressedFileMagic(ConstData(head_, sizeof head_))) {
      // A zlib stream serves one stream only: every framed stream gets its own.
      decompressor_ = std::make_unique<ZlibDecompressingDataMaker>(outputLimit_);
      decompressor_->SetTarget(next_);
      current_ = decompressor_.get();
      current_->Start();
    } else {
      current_->Start();
      current_->Receive(ConstData(head_, sizeof head_));
    }
  }
  if (!range.Empty()) current_->Receive(range);
}

void CompressionRemover::End() {
  if (headFilled_ == FramingHeadLength)
    current_->End();
  else
    DataReceiver::ReceiveAll(*next_, ConstData(head_, headFilled_));
}
