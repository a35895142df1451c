#include "Shared/Portable/Platform/SharedLock.h"

#include "Shared/Portable/Platform/CriticalSection.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace {

// The critical section re-enters on its own thread, so only another thread can
// tell whether it is held.
bool HeldByAnotherThread(CriticalSection& section) {
  bool entered = false;
  std::thread probe([&] {
    entered = section.TryEnter();
    if (entered) section.Leave();
  });
  probe.join();
  return !entered;
}

TEST(SharedLock, HoldsTheSectionUntilTheLastCopyIsDestroyed) {
  CriticalSection section;
  std::optional<SharedLock> original(section);
  EXPECT_TRUE(HeldByAnotherThread(section));
  std::optional<SharedLock> copy(*original);
  std::optional<SharedLock> copyOfCopy(*copy);

  original.reset();
  EXPECT_TRUE(HeldByAnotherThread(section));
  copyOfCopy.reset();
  EXPECT_TRUE(HeldByAnotherThread(section));
  copy.reset();
  EXPECT_FALSE(HeldByAnotherThread(section));
}

TEST(SharedLock, AnUncopiedLockLeavesAtItsEnd) {
  CriticalSection section;
  {
    const SharedLock lock(section);
    EXPECT_TRUE(HeldByAnotherThread(section));
  }
  EXPECT_FALSE(HeldByAnotherThread(section));
}

TEST(SharedLock, NestedLocksOnOneThreadLeaveOnlyWhenAllEnd) {
  CriticalSection section;
  {
    const SharedLock outer(section);
    {
      const SharedLock inner(section);
      const SharedLock innerCopy(inner);
    }
    EXPECT_TRUE(HeldByAnotherThread(section));
  }
  EXPECT_FALSE(HeldByAnotherThread(section));
}

}  // namespace
