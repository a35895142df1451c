// A counting semaphore with a maximum count. Acquire takes one unit, waiting
// at most the given milliseconds (InfiniteWaitMilliseconds of Timeout.h waits
// without limit; convert microsecond time-outs with TimeoutToMilliseconds).
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

class SemaphoreTimeout : public ExceptionPL {
public:
  SemaphoreTimeout();
};

// The counting object behind a semaphore handle.
class SemaphoreObject {
public:
  SemaphoreObject(std::int32_t initialCount, std::int32_t maximumCount) noexcept
      : count_(initialCount), maximumCount_(maximumCount) {}

  // Takes one unit; false when the time-out ran out first.
  bool Wait(std::uint32_t timeoutMilliseconds);
  // Adds `count` units; false, and nothing added, when that would pass the
  // maximum or the count is not positive.
  bool Post(std::int32_t count);

private:
  std::mutex lock_;
  std::condition_variable released_;
  std::int32_t count_;
  const std::int32_t maximumCount_;
};

using SemaphoreHandle = std::unique_ptr<SemaphoreObject>;

// A new semaphore object; a maximum below 1 or an initial count outside
// 0..maximum raises Windows::Error (EINVAL).
SemaphoreHandle CreateSemaphoreChecked(std::int32_t initialCount, std::int32_t maximumCount);

class Semaphore {
public:
  Semaphore(std::int32_t initialCount, std::int32_t maximumCount);

  // Raises SemaphoreTimeout when no unit became free in time.
  void Acquire(std::uint32_t timeoutMilliseconds);
  // Raises Windows::Error when the count would pass the maximum.
  void Release(std::int32_t count = 1);
  std::int32_t MaximumCount() const noexcept { return maximumCount_; }

private:
  SemaphoreHandle handle_;
  std::int32_t maximumCount_;
};
