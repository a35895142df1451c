// Filters received bytes into a fixed fill buffer, e.g. hexadecimal or Base64
// header values into a digest buffer. Bind buffer and filter before Start and
// read the filled length after End: bytes that do not fit are dropped without
// notice, and the filter is never finished, so its pending state is lost.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"

class DataFilter;
struct FillBuffer;

// A BufferFiller received bytes without a buffer or without a filter.
class NullBufferFiller : public DebuggableException {};

class BufferFiller : public DataReceiver {
public:
  BufferFiller() noexcept = default;
  BufferFiller(FillBuffer* buffer, DataFilter* filter) noexcept : buffer_(buffer), filter_(filter) {}

  void SetBuffer(FillBuffer* buffer) noexcept { buffer_ = buffer; }
  void SetFilter(DataFilter* filter) noexcept { filter_ = filter; }

  // Empties the buffer (the cursor returns to its start).
  void Start() override;
  void Receive(ConstData range) override;
  // Drops both bindings.
  void End() override;

private:
  FillBuffer* buffer_ = nullptr;
  DataFilter* filter_ = nullptr;
};
