// The process-wide compressor of CompressedUTF8String blocks. Until its worker
// is started, every submitted string is compressed at once on the submitting
// thread; while the worker (thread "Compression") runs, strings are queued and
// compressed there one at a time in submission order. Blocks are kept from
// being used by two threads at once by AcquireBusyBlock, never by the queue.
#pragma once

#include "Shared/Portable/Platform/Callable.h"
#include "Shared/Portable/Platform/Event.h"
#include "Shared/Portable/Platform/ReferenceCounterPL.h"
#include "Shared/Portable/Platform/Thread.h"
#include "Shared/Portable/Zlib/CompressedUTF8String.h"

#include <deque>
#include <mutex>
#include <optional>

// Holds a string's block busy; the block is free again when the last copy of
// the guard goes. Copies stay on the thread that acquired the guard.
class BusyBlockGuard : public ReferenceCounterPL {
public:
  BusyBlockGuard(const BusyBlockGuard& other) = default;
  BusyBlockGuard& operator=(const BusyBlockGuard&) = delete;
  ~BusyBlockGuard() override;

private:
  friend BusyBlockGuard AcquireBusyBlock(const CompressedUTF8String& string);
  explicit BusyBlockGuard(const void* block) noexcept : block_(block) {}

  const void* block_;
};

// Waits without limit until no other guard holds the string's block, then
// holds it. Not reentrant: a thread that holds a block and asks again waits
// for itself for ever.
BusyBlockGuard AcquireBusyBlock(const CompressedUTF8String& string);

class CompressionTaskManager : public Callable<void (*)()> {
public:
  // Made on first use, idle; at process exit its worker is stopped.
  static CompressionTaskManager& Instance();

  CompressionTaskManager(const CompressionTaskManager&) = delete;
  CompressionTaskManager& operator=(const CompressionTaskManager&) = delete;
  ~CompressionTaskManager() override;

  // Queues the string while the worker runs; otherwise compresses it before
  // returning, and what Compress raises comes out of here.
  void Submit(const CompressedUTF8String& job);

  // Starts the worker thread; nothing when it runs already. Raises
  // WindowsPlatform::ThreadError when no thread can be started.
  void StartWorker();
  // Stops the worker and waits for it to end; strings still queued stay
  // uncompressed. Later submissions are compressed on the submitting thread.
  void StopWorker();

  // The worker's body, on the thread StartWorker starts.
  void Run() override;

private:
  CompressionTaskManager() = default;

  // The job at the front of the queue; resets the work event when it was the last.
  std::optional<CompressedUTF8String> TakeJob();

  // Serialises starting and stopping the worker.
  std::mutex control_;
  // Guards the queue and the running flag.
  std::mutex lock_;
  std::deque<CompressedUTF8String> queue_;
  bool running_ = false;
  // Set exactly while the queue holds jobs.
  Event work_;
  Event stop_;
  ThreadHandle worker_;
};
