// How many files and bytes one or two buffer directories hold, for the upload
// handlers that refuse work when they are too full. Requests recount at most
// every five seconds, and never wait for a recount another thread is doing:
// they answer from the figures of the last one.
#pragma once

#include "Shared/Portable/Platform/Clocks.h"
#include "Shared/Portable/Platform/CriticalSection.h"

#include <cstdint>
#include <mutex>

class FileLocation;
class Interruptor;

class DirectoryUsageCounter {
public:
  // Monotonic microseconds; tests put a clock of their own here.
  using Clock = std::int64_t (*)() noexcept;
  // The least time between two recounts that requests start.
  static constexpr std::int64_t RecountInterval = 5000000;

  explicit DirectoryUsageCounter(Clock clock = GetMonotonicTime) noexcept : clock_(clock) {}
  DirectoryUsageCounter(const DirectoryUsageCounter&) = delete;
  DirectoryUsageCounter& operator=(const DirectoryUsageCounter&) = delete;

  // Counts the files below the first directory, and below the second when it
  // is not empty and not the first, and replaces the figures. Files whose
  // names begin with "_" are still being written and count as pending too.
  // Symbolic links to directories are not followed. A stop request from the
  // interruptor ends the walk; the figures found so far are kept and the
  // call returns normally.
  void Recount(const FileLocation& first, const FileLocation& second, Interruptor* interruptor = nullptr);
  // Recounts unless another thread is recounting or the last recount is less
  // than RecountInterval old, then answers IsOverLimit.
  bool CheckLimits(const FileLocation& first, const FileLocation& second, std::uint64_t maximumFiles,
                   std::uint64_t maximumBytes);
  bool CheckLimits(const FileLocation& directory, std::uint64_t maximumFiles, std::uint64_t maximumBytes);
  // With the same throttle, recounts only the pending files directly inside
  // each of the two directories (both are walked, even when they are one).
  void RecountPending(const FileLocation& first, const FileLocation& second);

  // At least maximumFiles files, or more than maximumBytes bytes.
  bool IsOverLimit(std::uint64_t maximumFiles, std::uint64_t maximumBytes) const;

  std::uint64_t FileCount() const;
  std::uint64_t TotalBytes() const;
  std::uint64_t PendingCount() const;

private:
  // True when the recount lock is held and a recount is due.
  bool RecountDue() const;

  // Held through a recount; requests only try it.
  CriticalSection recount_;
  // Held only to read or replace the figures; taken after recount_.
  mutable std::mutex figures_;
  Clock clock_;
  bool counted_ = false;
  std::int64_t lastRecount_ = 0;
  std::uint64_t fileCount_ = 0;
  std::uint64_t totalBytes_ = 0;
  std::uint64_t pendingCount_ = 0;
};
