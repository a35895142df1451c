#include "Shared/Portable/Platform/Event.h"

#include "Shared/Portable/Platform/Timeout.h"

#include <algorithm>
#include <chrono>

// A wait on several events. Set marks it woken under the event's lock; the
// waiter takes an event's lock only while not holding its own, so the two
// locks are always taken in the order event, then waiter.
struct Event::Waiter {
  std::mutex lock;
  std::condition_variable changed;
  bool woken = false;
};

namespace {

using Clock = std::chrono::steady_clock;

// The end of a wait, or nothing for a wait without limit. The monotonic clock
// keeps a change of the system time from shortening or stretching a wait.
struct Deadline {
  explicit Deadline(std::int64_t timeoutMicroseconds) {
    const std::uint32_t milliseconds = TimeoutToMilliseconds(timeoutMicroseconds);
    infinite = milliseconds == InfiniteWaitMilliseconds;
    if (!infinite) end = Clock::now() + std::chrono::milliseconds(milliseconds);
  }

  bool infinite;
  Clock::time_point end;
};

}  // namespace

Event::Event() = default;

Event::~Event() = default;

void Event::Set() {
  const std::lock_guard guard(lock_);
  set_ = true;
  changed_.notify_all();
  for (Waiter* waiter : waiters_) {
    const std::lock_guard waiterGuard(waiter->lock);
    waiter->woken = true;
    waiter->changed.notify_one();
  }
}

void Event::Reset() {
  const std::lock_guard guard(lock_);
  set_ = false;
}

bool Event::Wait(std::int64_t timeoutMicroseconds) {
  const Deadline deadline(timeoutMicroseconds);
  std::unique_lock guard(lock_);
  if (deadline.infinite) {
    changed_.wait(guard, [this] { return set_; });
    return true;
  }
  return changed_.wait_until(guard, deadline.end, [this] { return set_; });
}

bool Event::IsSet() {
  const std::lock_guard guard(lock_);
  return set_;
}

void Event::AddWaiter(Waiter& waiter) {
  const std::lock_guard guard(lock_);
  waiters_.push_back(&waiter);
}

void Event::RemoveWaiter(Waiter& waiter) {
  const std::lock_guard guard(lock_);
  waiters_.erase(std::find(waiters_.begin(), waiters_.end(), &waiter));
}

Event* WaitForEitherEvent(Event& first, Event& second, std::int64_t timeoutMicroseconds) {
  const Deadline deadline(timeoutMicroseconds);
  Event::Waiter waiter;
  // Registered before the first look, so a Set after that look wakes the wait.
  first.AddWaiter(waiter);
  struct Registration {
    Event& event;
    Event::Waiter& waiter;
    ~Registration() { event.RemoveWaiter(waiter); }
  };
  const Registration firstRegistration{first, waiter};
  second.AddWaiter(waiter);
  const Registration secondRegistration{second, waiter};

  for (;;) {
    if (first.IsSet()) return &first;
    if (second.IsSet()) return &second;
    std::unique_lock guard(waiter.lock);
    if (deadline.infinite) {
      waiter.changed.wait(guard, [&] { return waiter.woken; });
    } else if (!waiter.changed.wait_until(guard, deadline.end, [&] { return waiter.woken; })) {
      return nullptr;
    }
    waiter.woken = false;
  }
}
