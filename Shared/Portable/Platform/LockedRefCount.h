// The reference count shared by the holders of one object: a heap block with
// a count and a lock of its own. Release drops a reference and says whether it
// was the last in one step under the lock, so of two holders releasing at once
// exactly one is told to dispose of the object. The count never deletes the
// object itself.
#pragma once

#include <cstdint>

class LockedRefCount {
public:
  // A new block with count 1.
  LockedRefCount();
  static LockedRefCount Create() { return LockedRefCount(); }
  // Shares the block and counts the new holder.
  LockedRefCount(const LockedRefCount& other) noexcept;
  LockedRefCount Copy() const noexcept { return LockedRefCount(*this); }
  // Leaves `other` released.
  LockedRefCount(LockedRefCount&& other) noexcept;
  LockedRefCount& operator=(const LockedRefCount& other) noexcept {
    Assign(other);
    return *this;
  }
  LockedRefCount& operator=(LockedRefCount&& other) noexcept;
  ~LockedRefCount() { Release(); }

  // Joins `other`'s block (counted first), then releases the old one.
  void Assign(const LockedRefCount& other) noexcept;
  // True when this is the only holder. A holder that is unique stays so until
  // it shares the count itself; false may be out of date at once.
  bool IsUnique() const noexcept;
  // Drops this holder's reference; true when it was the last one, and the
  // block is then freed. Afterwards this count holds nothing until assigned.
  bool Release() noexcept;
  void swap(LockedRefCount& other) noexcept;

private:
  struct Block;
  Block* block_;
};
