// A push stage that deflates or inflates what it receives through a zlib
// stream of its own and pushes the output to its target in pieces of at most
// 1024 bytes. Build one per stream and bind the target before Start. End
// finishes the stream before it ends the target; a compressed input that ends
// early raises ZlibError there, and the target then gets no End. Input that
// follows the end of a compressed stream is ignored.
#pragma once

#include "Shared/Portable/Codecs/DataFilterer.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"
#include "Shared/Portable/Zlib/ZlibFilter.h"

#include <cstdint>

class ZlibDataMaker : public DataReceiver {
public:
  // The output limit applies to the inflating modes (see ZlibFilter).
  explicit ZlibDataMaker(ZlibMode mode, std::uint64_t outputLimit = ZlibFilter::DefaultOutputLimit);
  ZlibDataMaker(const ZlibDataMaker&) = delete;
  ZlibDataMaker& operator=(const ZlibDataMaker&) = delete;

  // The receiver (not owned) that gets the output; changes nothing else.
  ZlibDataMaker& SetTarget(DataReceiver* target) noexcept;

  void Start() override;
  void Receive(ConstData range) override;
  void End() override;

private:
  ZlibFilter filter_;
  DataFilterer filterer_;
};

// Deflates into a zlib stream (RFC 1950) at the default level.
class ZlibCompressingDataMaker : public ZlibDataMaker {
public:
  ZlibCompressingDataMaker() : ZlibDataMaker(ZlibMode::Deflate) {}
};

// Inflates a zlib stream (RFC 1950).
class ZlibDecompressingDataMaker : public ZlibDataMaker {
public:
  explicit ZlibDecompressingDataMaker(std::uint64_t outputLimit = ZlibFilter::DefaultOutputLimit)
      : ZlibDataMaker(ZlibMode::Inflate, outputLimit) {}
};
