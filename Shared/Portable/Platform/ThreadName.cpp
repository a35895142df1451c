#include "Shared/Portable/Platform/ThreadName.h"

#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Platform/Thread.h"
#include "Shared/Portable/Platform/ThreadLocalPtr.h"

#include <pthread.h>
#include <string>

namespace {

// Never destroyed: threads may still log while the process exits.
ThreadLocalPtr<std::string, DisposeByDeleting>& ThreadNames() {
  static auto* const names = new ThreadLocalPtr<std::string, DisposeByDeleting>;
  return *names;
}

// The kernel keeps 15 bytes of a name; cut at a character boundary so that
// the kernel's copy stays valid UTF-8.
std::string KernelThreadName(std::string_view name) {
  constexpr std::size_t kernelLimit = 15;
  if (name.size() <= kernelLimit) return std::string(name);
  std::size_t length = kernelLimit;
  while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) --length;
  return std::string(name.substr(0, length));
}

}  // namespace

void SetCurrentThreadName(UTF8Ref name) {
  ThreadNames().Reset(new std::string(name.View()));
  // Debuggers and tools show the kernel's copy; failing to set it changes
  // nothing else, so it is not checked.
  pthread_setname_np(pthread_self(), KernelThreadName(name.View()).c_str());
}

AutoUString<UTF8> CurrentThreadDisplayName() {
  const auto id = FormatDecimalU32(CurrentThreadId(), 1);
  const std::string* name = ThreadNames().Get();
  if (name == nullptr) return AutoUString<UTF8>(id.Ref());
  return FormatUString("{name} ({id})", UTF8Ref(*name), id);
}
