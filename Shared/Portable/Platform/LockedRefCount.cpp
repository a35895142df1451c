#include "Shared/Portable/Platform/LockedRefCount.h"

#include <mutex>
#include <utility>

struct LockedRefCount::Block {
  std::int64_t count = 1;
  std::mutex lock;
};

LockedRefCount::LockedRefCount() : block_(new Block) {}

LockedRefCount::LockedRefCount(const LockedRefCount& other) noexcept : block_(other.block_) {
  if (block_ == nullptr) return;
  const std::lock_guard guard(block_->lock);
  ++block_->count;
}

LockedRefCount::LockedRefCount(LockedRefCount&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}

LockedRefCount& LockedRefCount::operator=(LockedRefCount&& other) noexcept {
  if (this != &other) {
    Release();
    block_ = std::exchange(other.block_, nullptr);
  }
  return *this;
}

void LockedRefCount::Assign(const LockedRefCount& other) noexcept {
  LockedRefCount joined(other);
  swap(joined);
}

bool LockedRefCount::IsUnique() const noexcept {
  if (block_ == nullptr) return false;
  const std::lock_guard guard(block_->lock);
  return block_->count == 1;
}

bool LockedRefCount::Release() noexcept {
  Block* block = std::exchange(block_, nullptr);
  if (block == nullptr) return false;
  bool last;
  {
    const std::lock_guard guard(block->lock);
    last = --block->count == 0;
  }
  // No other holder is left to take the lock, so it may go with the block.
  if (last) delete block;
  return last;
}

void LockedRefCount::swap(LockedRefCount& other) noexcept { std::swap(block_, other.block_); }
