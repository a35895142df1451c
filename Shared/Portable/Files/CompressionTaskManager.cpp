#include "Shared/Portable/Files/CompressionTaskManager.h"

#include "Shared/Portable/Logging/LogCurrentException.h"
#include "Shared/Portable/Platform/ThreadName.h"
#include "Shared/Portable/Platform/Timeout.h"

#include <condition_variable>
#include <exception>
#include <set>
#include <utility>

namespace {

// The blocks held busy, by address. Waiters sleep on a condition of the same
// lock, so a release between a waiter's test and its sleep is never missed.
struct BusyBlockSet {
  std::mutex lock;
  std::condition_variable released;
  std::set<const void*> blocks;
};

BusyBlockSet& BusyBlocks() {
  // Never destroyed: strings may still be read while other statics go away.
  static BusyBlockSet& set = *new BusyBlockSet;
  return set;
}

}  // namespace

BusyBlockGuard::~BusyBlockGuard() {
  if (!DropReference()) return;
  BusyBlockSet& set = BusyBlocks();
  {
    const std::lock_guard hold(set.lock);
    set.blocks.erase(block_);
  }
  set.released.notify_all();
}

BusyBlockGuard AcquireBusyBlock(const CompressedUTF8String& string) {
  const void* const block = string.block_;
  BusyBlockSet& set = BusyBlocks();
  std::unique_lock hold(set.lock);
  set.released.wait(hold, [&] { return !set.blocks.contains(block); });
  set.blocks.insert(block);
  return BusyBlockGuard(block);
}

CompressionTaskManager& CompressionTaskManager::Instance() {
  static CompressionTaskManager instance;
  return instance;
}

CompressionTaskManager::~CompressionTaskManager() { StopWorker(); }

void CompressionTaskManager::Submit(const CompressedUTF8String& job) {
  {
    const std::lock_guard hold(lock_);
    if (running_) {
      queue_.push_back(job);
      if (queue_.size() == 1) work_.Set();
      return;
    }
  }
  job.Compress();
}

void CompressionTaskManager::StartWorker() {
  const std::lock_guard control(control_);
  if (!worker_.Empty()) return;
  worker_ = StartThread(*this);
  const std::lock_guard hold(lock_);
  running_ = true;
}

void CompressionTaskManager::StopWorker() {
  const std::lock_guard control(control_);
  if (worker_.Empty()) return;
  {
    const std::lock_guard hold(lock_);
    running_ = false;
  }
  stop_.Set();
  JoinThread(worker_);
  stop_.Reset();
  std::deque<CompressedUTF8String> dropped;
  {
    const std::lock_guard hold(lock_);
    dropped.swap(queue_);
    work_.Reset();
  }
}

void CompressionTaskManager::Run() {
  SetCurrentThreadName(UTF8Ref("Compression"));
  while (WaitForEitherEvent(stop_, work_, InfiniteTimeout) != &stop_) {
    std::optional<CompressedUTF8String> job = TakeJob();
    if (!job) continue;
    try {
      job->Compress();
    } catch (...) {
      // The text is still whole, only larger; the worker goes on.
      LogCurrentException(UTF8Ref("critical"), UTF8Ref("A text stays uncompressed: "));
    }
  }
}

std::optional<CompressedUTF8String> CompressionTaskManager::TakeJob() {
  const std::lock_guard hold(lock_);
  if (queue_.empty()) return std::nullopt;
  std::optional<CompressedUTF8String> job(queue_.front());
  queue_.pop_front();
  if (queue_.empty()) {
    // Give back the storage a burst of jobs left behind.
    std::deque<CompressedUTF8String>().swap(queue_);
    work_.Reset();
  }
  return job;
}
