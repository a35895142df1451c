#include "Shared/Portable/Pipeline/GrowableBuffer.h"

#include <utility>

GrowableBuffer::GrowableBuffer(MutableData storage) noexcept
    : FillBuffer(storage), areaBegin_(storage.begin), areaEnd_(storage.end) {}

GrowableBuffer::GrowableBuffer(MutableData storage, std::size_t minimumSize) : GrowableBuffer(storage) {
  if (storage.Length() < minimumSize) MoveTo(std::make_unique_for_overwrite<std::uint8_t[]>(minimumSize), minimumSize);
}

void GrowableBuffer::Reserve(std::size_t size) {
  if (MutableData(areaBegin_, areaEnd_).Length() >= size) return;
  MoveTo(std::make_unique_for_overwrite<std::uint8_t[]>(size), size);
}

void GrowableBuffer::MoveTo(std::unique_ptr<std::uint8_t[]> block, std::size_t size) noexcept {
  ConstData filled = Filled();
  MutableData area(block.get(), size);
  CopyIntoRange(filled, area);
  start = block.get();
  cursor = area.begin;
  end = area.end;
  areaBegin_ = block.get();
  areaEnd_ = area.end;
  heap_ = std::move(block);
}
