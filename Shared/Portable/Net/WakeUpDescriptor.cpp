#include "Shared/Portable/Net/WakeUpDescriptor.h"

#include "Shared/Portable/Exceptions/WindowsError.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

WakeUpDescriptor::WakeUpDescriptor() : descriptor_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  if (!descriptor_.IsOpen()) ThrowLastWindowsError();
}

void WakeUpDescriptor::Notify() noexcept {
  // Only a counter at its maximum refuses the write, and that one is still
  // readable, so the wake-up is never lost.
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(descriptor_.Get(), &one, sizeof one);
}

bool WakeUpDescriptor::Drain() noexcept {
  std::uint64_t count = 0;
  return ::read(descriptor_.Get(), &count, sizeof count) == static_cast<ssize_t>(sizeof count);
}
