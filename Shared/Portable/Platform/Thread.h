// Every thread of the programs is started here. A thread started through this
// layer runs the registered thread-exit callbacks (ThreadExitCallbacks.h) just
// before it ends, which among other things disposes of its ThreadLocalPtr
// values. A ThreadHandle joins its thread when it is destroyed or reset.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Platform/Callable.h"

#include <cstdint>
#include <pthread.h>

namespace WindowsPlatform {
// A joinable thread could not be started; ErrorNumber is the errno value.
class ThreadError : public DebuggableException {
public:
  explicit ThreadError(int errorNumber) noexcept : errorNumber_(errorNumber) {}
  int ErrorNumber() const noexcept { return errorNumber_; }

private:
  int errorNumber_;
};
}  // namespace WindowsPlatform

// A detached thread could not be started.
class ThreadPoolError : public DebuggableException {};

// Owns a started thread until it has been joined; empty otherwise.
class ThreadHandle {
public:
  ThreadHandle() noexcept = default;
  ThreadHandle(ThreadHandle&& other) noexcept;
  // Joins the thread this handle holds before taking the other's.
  ThreadHandle& operator=(ThreadHandle&& other);
  ThreadHandle(const ThreadHandle&) = delete;
  ThreadHandle& operator=(const ThreadHandle&) = delete;
  ~ThreadHandle();

  bool Empty() const noexcept { return !running_; }
  // Joins the thread, leaving the handle empty.
  void Reset();

private:
  friend ThreadHandle StartThread(Callable<void (*)()>& body);
  friend void JoinThread(ThreadHandle& handle);
  friend bool TryJoinThread(ThreadHandle& handle);

  pthread_t thread_{};
  bool running_ = false;
};

// Starts a thread that runs the body. The body is not owned: the caller keeps
// it alive until the thread has ended. An exception leaving the body ends the
// process. Raises WindowsPlatform::ThreadError when no thread can be started.
ThreadHandle StartThread(Callable<void (*)()>& body);

// Waits without limit for the thread and leaves the handle empty; nothing for
// an empty handle. Failures raise Windows::Error.
void JoinThread(ThreadHandle& handle);

// Joins the thread if it has ended (the handle is then empty) and says whether
// it has; true for an empty handle. Never waits. Failures raise Windows::Error.
bool TryJoinThread(ThreadHandle& handle);

// Runs function(argument) on a thread that nobody joins. Whatever the function
// throws is discarded. Raises ThreadPoolError when no thread can be started.
void StartDetachedThread(void (*function)(void*), void* argument);

// The kernel's identifier of the calling thread, as the logs show it.
std::uint32_t CurrentThreadId() noexcept;
