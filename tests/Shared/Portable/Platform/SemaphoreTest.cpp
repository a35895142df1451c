#include "Shared/Portable/Platform/Semaphore.h"

#include "Shared/Portable/Exceptions/WindowsError.h"
#include "Shared/Portable/Platform/Timeout.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

namespace {

TEST(Semaphore, AcquireWithoutAFreeUnitTimesOut) {
  Semaphore semaphore(0, 0x7FFFFFFF);
  try {
    semaphore.Acquire(0);
    FAIL() << "no unit was free";
  } catch (const SemaphoreTimeout& timeout) {
    EXPECT_STREQ(timeout.what(), "Timed out while waiting to aquire semaphore.");
  }
  EXPECT_THROW(semaphore.Acquire(1), SemaphoreTimeout);
}

TEST(Semaphore, EachReleasedUnitIsAcquiredOnce) {
  Semaphore semaphore(1, 3);
  semaphore.Acquire(0);
  EXPECT_THROW(semaphore.Acquire(0), SemaphoreTimeout);
  semaphore.Release(2);
  semaphore.Acquire(0);
  semaphore.Acquire(0);
  EXPECT_THROW(semaphore.Acquire(0), SemaphoreTimeout);
}

TEST(Semaphore, ReleasePastTheMaximumFailsAndAddsNothing) {
  Semaphore semaphore(1, 2);
  try {
    semaphore.Release(2);
    FAIL() << "the count would pass the maximum";
  } catch (const Windows::Error& error) {
    EXPECT_EQ(error.Code(), static_cast<std::uint32_t>(EOVERFLOW));
  }
  semaphore.Release(1);
  semaphore.Acquire(0);
  semaphore.Acquire(0);
  EXPECT_THROW(semaphore.Acquire(0), SemaphoreTimeout);
  EXPECT_THROW(semaphore.Release(0), Windows::Error);
}

TEST(Semaphore, InfiniteAcquireWaitsForARelease) {
  Semaphore semaphore(0, 1);
  std::thread releaser([&] { semaphore.Release(1); });
  semaphore.Acquire(InfiniteWaitMilliseconds);
  releaser.join();
  EXPECT_THROW(semaphore.Acquire(0), SemaphoreTimeout);
}

TEST(CreateSemaphoreChecked, RefusesCountsOutsideTheirRange) {
  const struct {
    std::int32_t initial;
    std::int32_t maximum;
    bool valid;
  } cases[] = {{0, 1, true}, {1, 1, true}, {0, 0x7FFFFFFF, true}, {0, 0, false},
               {-1, 1, false}, {2, 1, false}, {0, -1, false}};
  for (const auto& c : cases) {
    if (c.valid) {
      EXPECT_NE(CreateSemaphoreChecked(c.initial, c.maximum), nullptr) << c.initial << "/" << c.maximum;
    } else {
      EXPECT_THROW(CreateSemaphoreChecked(c.initial, c.maximum), Windows::Error) << c.initial << "/" << c.maximum;
    }
  }
}

}  // namespace
