#include "Shared/Portable/Platform/Thread.h"

#include "Shared/Portable/Exceptions/WindowsError.h"
#include "Shared/Portable/Platform/ThreadExitCallbacks.h"

#include <cerrno>
#include <memory>
#include <unistd.h>
#include <utility>

namespace {

// noexcept: an exception leaving the body ends the process where it was
// thrown, with the thrower's stack intact for the crash report.
void RunBody(Callable<void (*)()>& body) noexcept { body.Run(); }

void* JoinableThreadMain(void* body) {
  RunBody(*static_cast<Callable<void (*)()>*>(body));
  RunThreadExitCallbacks();
  return nullptr;
}

struct DetachedCall {
  void (*function)(void*);
  void* argument;
};

void* DetachedThreadMain(void* block) {
  {
    const std::unique_ptr<DetachedCall> call(static_cast<DetachedCall*>(block));
    try {
      call->function(call->argument);
    } catch (...) {
      // Nobody is left to hear of it: the starter has gone on.
    }
  }
  RunThreadExitCallbacks();
  return nullptr;
}

void ThrowIfFailed(int error) {
  if (error != 0) ThrowWindowsError(Windows::Error(static_cast<std::uint32_t>(error)));
}

}  // namespace

ThreadHandle::ThreadHandle(ThreadHandle&& other) noexcept
    : thread_(other.thread_), running_(std::exchange(other.running_, false)) {}

ThreadHandle& ThreadHandle::operator=(ThreadHandle&& other) {
  if (this != &other) {
    Reset();
    thread_ = other.thread_;
    running_ = std::exchange(other.running_, false);
  }
  return *this;
}

ThreadHandle::~ThreadHandle() { Reset(); }

void ThreadHandle::Reset() { JoinThread(*this); }

ThreadHandle StartThread(Callable<void (*)()>& body) {
  ThreadHandle handle;
  const int error = pthread_create(&handle.thread_, nullptr, &JoinableThreadMain, &body);
  if (error != 0) throw WindowsPlatform::ThreadError(error);
  handle.running_ = true;
  return handle;
}

void JoinThread(ThreadHandle& handle) {
  if (handle.Empty()) return;
  ThrowIfFailed(pthread_join(handle.thread_, nullptr));
  handle.running_ = false;
}

bool TryJoinThread(ThreadHandle& handle) {
  if (handle.Empty()) return true;
  const int error = pthread_tryjoin_np(handle.thread_, nullptr);
  if (error == EBUSY) return false;
  ThrowIfFailed(error);
  handle.running_ = false;
  return true;
}

void StartDetachedThread(void (*function)(void*), void* argument) {
  auto call = std::make_unique<DetachedCall>(DetachedCall{function, argument});
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) throw ThreadPoolError();
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  pthread_t thread;
  const int error = pthread_create(&thread, &attributes, &DetachedThreadMain, call.get());
  pthread_attr_destroy(&attributes);
  if (error != 0) throw ThreadPoolError();
  call.release();
}

std::uint32_t CurrentThreadId() noexcept { return static_cast<std::uint32_t>(gettid()); }
