#include "Shared/Portable/Codecs/DataFilterer.h"

#include "Shared/Portable/Codecs/DataFilter.h"

#include <cstdint>

void DataFilterer::Start() { target_->Start(); }

void DataFilterer::Receive(ConstData range) {
  while (!range.Empty()) {
    std::uint8_t buffer[ChunkSize];
    MutableData output(buffer, sizeof buffer);
    const std::uint8_t* const inputBefore = range.begin;
    filter_->Filter(range, output);
    if (range.begin == inputBefore && output.begin == buffer) throw DataFilterStalled();
    target_->Receive(ConstData(buffer, output.begin));
  }
}

void DataFilterer::End() {
  while (!filter_->IsFinished()) {
    std::uint8_t buffer[ChunkSize];
    MutableData output(buffer, sizeof buffer);
    filter_->Finish(output);
    if (output.begin == buffer && !filter_->IsFinished()) throw DataFilterStalled();
    target_->Receive(ConstData(buffer, output.begin));
  }
  target_->End();
}

void ReceiveAllFiltered(DataReceiver& receiver, ConstData range, DataFilter& filter) {
  DataFilterer filterer(&receiver, &filter);
  DataReceiver::ReceiveAll(filterer, range);
}
