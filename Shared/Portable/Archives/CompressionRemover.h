// Removes the compressed framing from a stream when it is there: a stream that
// begins with the "##SC001" head is inflated to the next receiver, anything
// else (the stored form with its head included) passes through unchanged. The
// choice is made on the twelfth byte, so the next receiver is started only
// then, or at End for a shorter stream.
#pragma once

#include "Shared/Portable/Archives/CompressedFileFormat.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"
#include "Shared/Portable/Zlib/ZlibFilter.h"

#include <cstdint>
#include <memory>

class ZlibDecompressingDataMaker;

class CompressionRemover : public DataReceiver {
public:
  // The next receiver is not owned. Inflated output beyond the limit raises
  // ZlibOutputLimitExceeded.
  explicit CompressionRemover(DataReceiver& next, std::uint64_t outputLimit = ZlibFilter::DefaultOutputLimit);
  CompressionRemover(const CompressionRemover&) = delete;
  CompressionRemover& operator=(const CompressionRemover&) = delete;
  ~CompressionRemover() override;

  void Start() override;
  void Receive(ConstData range) override;
  void End() override;

private:
  DataReceiver* next_;
  // The next receiver of this stream: next_, or the inflating stage before it.
  DataReceiver* current_;
  std::uint64_t outputLimit_;
  std::uint8_t head_[FramingHeadLength] = {};
  std::size_t headFilled_ = 0;
  std::unique_ptr<ZlibDecompressingDataMaker> decompressor_;
};
