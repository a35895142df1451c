#include "Shared/Portable/Platform/ThreadLocalPtr.h"

#include "Shared/Portable/Platform/ThreadExitCallbacks.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// A clean-up is unregistered under the lock, so none is destroyed while an
// ending thread runs it.
struct Cleanups {
  std::mutex lock;
  std::vector<Callable<void (*)()>*> list;
};

// Never destroyed: detached threads may still end while the process exits.
Cleanups& TheCleanups() {
  static Cleanups* const cleanups = new Cleanups;
  return *cleanups;
}

[[maybe_unused]] const bool registeredAtThreadExit = [] {
  RegisterThreadExitCallback(&RunThreadLocalCleanups);
  return true;
}();

}  // namespace

void RegisterThreadLocalCleanup(Callable<void (*)()>* cleanup) {
  Cleanups& cleanups = TheCleanups();
  const std::lock_guard guard(cleanups.lock);
  cleanups.list.push_back(cleanup);
}

void UnregisterThreadLocalCleanup(Callable<void (*)()>* cleanup) noexcept {
  Cleanups& cleanups = TheCleanups();
  const std::lock_guard guard(cleanups.lock);
  std::erase(cleanups.list, cleanup);
}

void RunThreadLocalCleanups() {
  Cleanups& cleanups = TheCleanups();
  const std::lock_guard guard(cleanups.lock);
  for (Callable<void (*)()>* cleanup : cleanups.list) cleanup->Run();
}
