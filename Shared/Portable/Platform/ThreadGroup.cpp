#include "Shared/Portable/Platform/ThreadGroup.h"

#include <memory>
#include <utility>

ThreadGroup::Entry::Entry(ThreadHandle thread, CallableFunction* function, LockedRefCount count) noexcept
    : handle(std::move(thread)), body(function), bodyCount(std::move(count)) {}

ThreadGroup::Entry::Entry(Entry&& other) noexcept
    : handle(std::move(other.handle)),
      body(std::exchange(other.body, nullptr)),
      bodyCount(std::move(other.bodyCount)) {}

ThreadGroup::Entry& ThreadGroup::Entry::operator=(Entry&& other) noexcept {
  if (this != &other) {
    Entry old(std::move(*this));
    handle = std::move(other.handle);
    body = std::exchange(other.body, nullptr);
    bodyCount = std::move(other.bodyCount);
  }
  return *this;
}

ThreadGroup::Entry::~Entry() {
  // The body must outlive its thread.
  JoinThread(handle);
  if (bodyCount.Release()) delete body;
}

void ThreadGroup::CreateThread(std::function<void()> function) {
  RemoveFinished();
  auto body = std::make_unique<CallableFunction>(std::move(function));
  ThreadHandle handle = StartThread(*body);
  entries_.emplace_back(std::move(handle), body.release(), LockedRefCount::Create());
}

void ThreadGroup::RemoveFinished() {
  std::erase_if(entries_, [](Entry& entry) { return TryJoinThread(entry.handle); });
}

void ThreadGroup::JoinAll() {
  for (Entry& entry : entries_) JoinThread(entry.handle);
  entries_.clear();
}

std::size_t ThreadGroup::Count() {
  RemoveFinished();
  return entries_.size();
}
