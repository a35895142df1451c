#include "Shared/Portable/Platform/Semaphore.h"

#include "Shared/Portable/Exceptions/WindowsError.h"
#include "Shared/Portable/Platform/Timeout.h"

#include <cerrno>
#include <chrono>
#include <limits>

SemaphoreTimeout::SemaphoreTimeout() : ExceptionPL("Timed out while waiting to aquire semaphore.") {}

bool SemaphoreObject::Wait(std::uint32_t timeoutMilliseconds) {
  std::unique_lock guard(lock_);
  const auto available = [this] { return count_ > 0; };
  if (timeoutMilliseconds == InfiniteWaitMilliseconds) {
    released_.wait(guard, available);
  } else if (!released_.wait_for(guard, std::chrono::milliseconds(timeoutMilliseconds), available)) {
    return false;
  }
  --count_;
  return true;
}

bool SemaphoreObject::Post(std::int32_t count) {
  const std::lock_guard guard(lock_);
  if (count <= 0 || count > maximumCount_ - count_) return false;
  count_ += count;
  if (count == 1) {
    released_.notify_one();
  } else {
    released_.notify_all();
  }
  return true;
}

SemaphoreHandle CreateSemaphoreChecked(std::int32_t initialCount, std::int32_t maximumCount) {
  if (maximumCount < 1 || initialCount < 0 || initialCount > maximumCount) {
    ThrowWindowsError(Windows::Error(EINVAL));
  }
  return std::make_unique<SemaphoreObject>(initialCount, maximumCount);
}

Semaphore::Semaphore(std::int32_t initialCount, std::int32_t maximumCount)
    : handle_(CreateSemaphoreChecked(initialCount, maximumCount)), maximumCount_(maximumCount) {}

void Semaphore::Acquire(std::uint32_t timeoutMilliseconds) {
  if (!handle_->Wait(timeoutMilliseconds)) throw SemaphoreTimeout();
}

void Semaphore::Release(std::int32_t count) {
  if (!handle_->Post(count)) ThrowWindowsError(Windows::Error(count <= 0 ? EINVAL : EOVERFLOW));
}
