#include "Shared/Portable/Platform/ReferenceCounterPL.h"

ReferenceCounterPL::ReferenceCounterPL(const ReferenceCounterPL& other) {
  if (other.counter_ == nullptr) other.counter_ = new Counter(1);
  counter_ = other.counter_;
  counter_->fetch_add(1, std::memory_order_relaxed);
}

ReferenceCounterPL::~ReferenceCounterPL() { DropReference(); }

bool ReferenceCounterPL::DropReference() noexcept {
  if (dropped_) return false;
  dropped_ = true;
  Counter* counter = counter_;
  counter_ = nullptr;
  if (counter == nullptr) return true;
  if (counter->fetch_sub(1, std::memory_order_acq_rel) != 1) return false;
  delete counter;
  return true;
}
