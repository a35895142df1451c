#include "Shared/Portable/Logging/LogNesting.h"

#include "Shared/Portable/Platform/ThreadLocalPtr.h"

#include <memory>

namespace {

ThreadLocalPtr<std::uint32_t, DisposeByDeleting> nesting;

// The calling thread's counter, made with 0 on its first change.
std::uint32_t& NestingCounter() {
  if (std::uint32_t* counter = nesting.Get()) return *counter;
  auto counter = std::make_unique<std::uint32_t>(0);
  nesting.Reset(counter.get());
  return *counter.release();
}

}  // namespace

void IncrementLogNesting() { ++NestingCounter(); }

void DecrementLogNesting() { --NestingCounter(); }

std::uint32_t CurrentLogNesting() {
  const std::uint32_t* counter = nesting.Get();
  return counter ? *counter : 0;
}
