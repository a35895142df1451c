#include "Shared/Portable/Platform/ThreadExitCallbacks.h"

#include <mutex>
#include <vector>

namespace {

struct Callbacks {
  std::mutex lock;
  std::vector<ThreadExitCallback> list;
};

// Never destroyed: detached threads may still end while the process exits.
Callbacks& TheCallbacks() {
  static Callbacks* const callbacks = new Callbacks;
  return *callbacks;
}

}  // namespace

void RegisterThreadExitCallback(ThreadExitCallback callback) {
  Callbacks& callbacks = TheCallbacks();
  const std::lock_guard guard(callbacks.lock);
  callbacks.list.push_back(callback);
}

void RunThreadExitCallbacks() {
  Callbacks& callbacks = TheCallbacks();
  std::vector<ThreadExitCallback> list;
  {
    const std::lock_guard guard(callbacks.lock);
    list = callbacks.list;
  }
  for (ThreadExitCallback callback : list) callback();
}
