#include "Shared/Portable/Codecs/BufferFiller.h"

#include "Shared/Portable/Codecs/DataFilter.h"
#include "Shared/Portable/Pipeline/FillBuffer.h"

void BufferFiller::Start() {
  // Unbound, there is nothing to empty; the first Receive reports it.
  if (buffer_ != nullptr) buffer_->cursor = buffer_->start;
}

void BufferFiller::Receive(ConstData range) {
  if (buffer_ == nullptr || filter_ == nullptr) throw NullBufferFiller();
  if (range.Empty()) return;
  MutableData free = buffer_->Free();
  filter_->Filter(range, free);
  buffer_->cursor = free.begin;
}

void BufferFiller::End() {
  buffer_ = nullptr;
  filter_ = nullptr;
}
