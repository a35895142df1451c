// Threads started for function objects, kept until they are reaped. The group
// belongs to one thread (the one that starts and reaps); its threads share
// nothing with it. Destroying the group waits for every thread it still has.
#pragma once

#include "Shared/Portable/Platform/LockedRefCount.h"
#include "Shared/Portable/Platform/Thread.h"

#include <cstddef>
#include <functional>
#include <vector>

class ThreadGroup {
public:
  ThreadGroup() = default;
  ThreadGroup(const ThreadGroup&) = delete;
  ThreadGroup& operator=(const ThreadGroup&) = delete;
  ~ThreadGroup() { JoinAll(); }

  // Reaps ended threads, then starts a thread that runs the function; what
  // the function throws is swallowed. A thread that cannot be started raises
  // WindowsPlatform::ThreadError and nothing is added.
  void CreateThread(std::function<void()> function);
  // Forgets the threads that have ended.
  void RemoveFinished();
  // Waits without limit for every thread, then empties the group.
  void JoinAll();
  // The threads not yet ended, after reaping.
  std::size_t Count();

private:
  // The body belongs to the holders of the count; the last one frees it once
  // the thread has been joined.
  struct Entry {
    Entry(ThreadHandle thread, CallableFunction* function, LockedRefCount count) noexcept;
    Entry(Entry&& other) noexcept;
    Entry& operator=(Entry&& other) noexcept;
    ~Entry();

    ThreadHandle handle;
    CallableFunction* body;
    LockedRefCount bodyCount;
  };

  std::vector<Entry> entries_;
};
