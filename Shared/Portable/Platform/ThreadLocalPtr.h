// A pointer with one value per thread, empty at first. The disposal policy
// says what happens to a value that is replaced or whose thread ends:
// DisposeByDeleting deletes it, DoNotDispose leaves it to its owner. Values
// are disposed of when their thread ends (on the ending thread), and the
// destroying thread's value when the ThreadLocalPtr is destroyed.
#pragma once

#include "Shared/Portable/Exceptions/WindowsError.h"
#include "Shared/Portable/Platform/Callable.h"

#include <pthread.h>

struct DisposeByDeleting {
  template <class T>
  static void Dispose(T* value) noexcept {
    delete value;
  }
  static constexpr bool DisposesAtThreadEnd = true;
};

struct DoNotDispose {
  template <class T>
  static void Dispose(T*) noexcept {}
  static constexpr bool DisposesAtThreadEnd = false;
};

// Keeps a clean-up (not owned) to run on every ending thread; see
// RunThreadLocalCleanups. Unregister it before it is destroyed.
void RegisterThreadLocalCleanup(Callable<void (*)()>* cleanup);
void UnregisterThreadLocalCleanup(Callable<void (*)()>* cleanup) noexcept;
// Runs every registered clean-up on the calling thread. Registered as a
// thread-exit callback, so threads started through Thread.h run it at their end.
void RunThreadLocalCleanups();

template <class T, class Disposal>
class ThreadLocalPtr : public Callable<void (*)()> {
public:
  ThreadLocalPtr() {
    // Threads not started through Thread.h dispose of their values through
    // the key's destructor instead.
    const int error = pthread_key_create(&key_, Disposal::DisposesAtThreadEnd ? &DisposeAtThreadEnd : nullptr);
    if (error != 0) ThrowWindowsError(Windows::Error(static_cast<std::uint32_t>(error)));
    RegisterThreadLocalCleanup(this);
  }
  ThreadLocalPtr(const ThreadLocalPtr&) = delete;
  ThreadLocalPtr& operator=(const ThreadLocalPtr&) = delete;
  ~ThreadLocalPtr() override {
    UnregisterThreadLocalCleanup(this);
    Disposal::Dispose(Get());
    pthread_key_delete(key_);
  }

  // The calling thread's value, or null.
  T* Get() const noexcept { return static_cast<T*>(pthread_getspecific(key_)); }

  // Makes `value` the calling thread's value and disposes of the old one,
  // unless it is the same.
  void Reset(T* value = nullptr) {
    T* old = Get();
    if (old == value) return;
    const int error = pthread_setspecific(key_, value);
    if (error != 0) ThrowWindowsError(Windows::Error(static_cast<std::uint32_t>(error)));
    Disposal::Dispose(old);
  }

  // The thread-end clean-up: empties the calling thread's value.
  void Run() override { Reset(); }

private:
  static void DisposeAtThreadEnd(void* value) noexcept { Disposal::Dispose(static_cast<T*>(value)); }

  pthread_key_t key_{};
};
