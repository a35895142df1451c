// A fill buffer that starts in storage the caller supplies (often a block on
// the stack) and moves to a heap block of its own only when it must grow. The
// caller's storage must outlive the buffer; it is never freed here. Pointers
// into the filled part are invalid after a Reserve that grows.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Pipeline/FillBuffer.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class GrowableBuffer : public FillBuffer {
public:
  explicit GrowableBuffer(MutableData storage) noexcept;
  // Starts in a heap block of minimumSize when the storage is shorter.
  GrowableBuffer(MutableData storage, std::size_t minimumSize);

  GrowableBuffer(const GrowableBuffer&) = delete;
  GrowableBuffer& operator=(const GrowableBuffer&) = delete;

  // Makes the area hold at least size bytes in all, keeping the filled part:
  // a larger area is a new heap block of exactly size bytes.
  void Reserve(std::size_t size);

private:
  void MoveTo(std::unique_ptr<std::uint8_t[]> block, std::size_t size) noexcept;

  std::unique_ptr<std::uint8_t[]> heap_;
  std::uint8_t* areaBegin_;
  std::uint8_t* areaEnd_;
};
