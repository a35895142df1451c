// A lock that the thread holding it may enter again; it is free once every
// Enter has been matched by a Leave on that thread. Hold it through SharedLock
// or std::lock_guard (it is Lockable), so that it is left on every path.
#pragma once

#include <mutex>

class CriticalSection {
public:
  CriticalSection() = default;
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  void Enter() { mutex_.lock(); }
  // True when the lock was free (or already held by this thread) and is now held.
  bool TryEnter() { return mutex_.try_lock(); }
  // Only the thread that entered leaves.
  void Leave() { mutex_.unlock(); }

  void lock() { Enter(); }
  bool try_lock() { return TryEnter(); }
  void unlock() { Leave(); }

private:
  std::recursive_mutex mutex_;
};
