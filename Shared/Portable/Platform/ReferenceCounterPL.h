// The count shared by the copies of a copyable handle. An original has no
// counter until it is first copied; the copies then share one heap counter.
// A derived handle releases what it holds when DropReference says it was the
// last copy.
#pragma once

#include <atomic>
#include <cstdint>

class ReferenceCounterPL {
public:
  virtual ~ReferenceCounterPL();

protected:
  ReferenceCounterPL() noexcept = default;
  // Shares the other's counter, creating it on the first copy.
  ReferenceCounterPL(const ReferenceCounterPL& other);
  ReferenceCounterPL& operator=(const ReferenceCounterPL&) = delete;

  // Drops this copy's share in one step and tells whether it was the last
  // copy (also when the handle was never copied). Afterwards this copy holds
  // no share: a second call, and the destructor, say false and do nothing.
  bool DropReference() noexcept;

private:
  using Counter = std::atomic<std::int64_t>;
  mutable Counter* counter_ = nullptr;
  bool dropped_ = false;
};
