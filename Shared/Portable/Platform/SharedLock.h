// A copyable hold of a critical section: the constructor enters it, and it is
// left when the last copy is destroyed. Copies stay on the thread that made
// the first one, since only that thread may leave the critical section.
#pragma once

#include "Shared/Portable/Platform/ReferenceCounterPL.h"

class CriticalSection;

class SharedLock : public ReferenceCounterPL {
public:
  explicit SharedLock(CriticalSection& section);
  SharedLock(const SharedLock& other) = default;
  SharedLock& operator=(const SharedLock&) = delete;
  ~SharedLock() override;

private:
  CriticalSection* section_;
};
