#include "Shared/Portable/Zlib/ZlibDataMaker.h"

ZlibDataMaker::ZlibDataMaker(ZlibMode mode, std::uint64_t outputLimit)
    : filter_(mode, outputLimit), filterer_(nullptr, &filter_) {}

ZlibDataMaker& ZlibDataMaker::SetTarget(DataReceiver* target) noexcept {
  filterer_.SetTarget(target);
  return *this;
}

void ZlibDataMaker::Start() { filterer_.Start(); }

void ZlibDataMaker::Receive(ConstData range) { filterer_.Receive(range); }

void ZlibDataMaker::End() { filterer_.End(); }
