// A manual-reset event: once set it stays set, and every wait returns at once,
// until it is reset. Set may be called from any thread while others wait.
// Time-outs are microseconds (see Timeout.h): 0 polls, InfiniteTimeout waits
// without limit.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

class Event {
public:
  // Not set.
  Event();
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event();

  void Set();
  void Reset();
  // True when the event is set, false when the time-out ran out first.
  bool Wait(std::int64_t timeoutMicroseconds);

private:
  friend Event* WaitForEitherEvent(Event& first, Event& second, std::int64_t timeoutMicroseconds);
  struct Waiter;

  void AddWaiter(Waiter& waiter);
  void RemoveWaiter(Waiter& waiter);
  bool IsSet();

  std::mutex lock_;
  std::condition_variable changed_;
  bool set_ = false;
  // Waits on more than one event in progress; each is woken by Set.
  std::vector<Waiter*> waiters_;
};

// Waits until either event is set. Returns the first when it is set (also when
// both are), else the second when it is set, null when the time-out ran out.
Event* WaitForEitherEvent(Event& first, Event& second, std::int64_t timeoutMicroseconds);
