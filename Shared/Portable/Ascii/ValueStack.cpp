#include "Shared/Portable/Ascii/ValueStack.h"

namespace {

constexpr std::size_t Slots(std::size_t bytes) noexcept {
  return (bytes + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
}

}  // namespace

ValueStack::ValueStack(std::size_t elementSize, std::size_t capacity)
    : area_(new std::max_align_t[Slots(elementSize * capacity)]), elementSize_(elementSize) {
  // The upper end is maximally aligned, so values of elementSize bytes stay aligned as they are pushed.
  upperEnd_ = reinterpret_cast<std::uint8_t*>(area_.get() + Slots(elementSize * capacity));
  lowerLimit_ = upperEnd_ - elementSize * capacity;
  top_ = upperEnd_;
}

void* ValueStack::Push(std::size_t bytes) {
  const auto remaining = static_cast<std::size_t>(top_ - lowerLimit_);
  if (remaining == 0 || bytes > remaining) throw StackFull();
  top_ -= bytes;
  ++count_;
  return top_;
}

void ValueStack::Pop(std::size_t count) noexcept {
  if (count >= count_) {
    Clear();
    return;
  }
  count_ -= count;
  const auto held = static_cast<std::size_t>(upperEnd_ - top_);
  top_ += count * elementSize_ < held ? count * elementSize_ : held;
}

void ValueStack::Clear() noexcept {
  top_ = upperEnd_;
  count_ = 0;
}
