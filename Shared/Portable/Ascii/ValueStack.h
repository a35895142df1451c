// A fixed-capacity stack of small values (the operand stack of the time and
// interval automata) in one block that fills from its upper end downwards.
// It never grows: a push that does not fit raises StackFull.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class StackFull : public DebuggableException {};

class ValueStack {
public:
  // Room for `capacity` elements of `elementSize` bytes.
  ValueStack(std::size_t elementSize, std::size_t capacity);

  // Moves the top down by `bytes` and returns the new top, room for the pushed
  // value. StackFull when fewer than `bytes` bytes, or none, remain.
  void* Push(std::size_t bytes);
  // Drops `count` elements; dropping more than are held empties the stack.
  void Pop(std::size_t count) noexcept;
  void Clear() noexcept;

  // The most recent element; the upper end of the block when empty.
  void* Top() const noexcept { return top_; }
  std::size_t Count() const noexcept { return count_; }
  std::size_t ElementSize() const noexcept { return elementSize_; }

private:
  std::unique_ptr<std::max_align_t[]> area_;
  std::uint8_t* lowerLimit_;
  std::uint8_t* upperEnd_;
  std::uint8_t* top_;
  std::size_t elementSize_;
  std::size_t count_ = 0;
};
