#include "Shared/Portable/Platform/SharedLock.h"

#include "Shared/Portable/Platform/CriticalSection.h"

SharedLock::SharedLock(CriticalSection& section) : section_(&section) { section_->Enter(); }

SharedLock::~SharedLock() {
  if (DropReference()) section_->Leave();
}
