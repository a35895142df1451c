// Retries a file operation that another process may briefly block (a virus
// scanner, an indexer, a reader holding the file): up to 9 tries, sleeping
// 40 ms after the first failure and twice as long after each further one. An
// EmptyFileLocationError is a caller's mistake and is raised at once.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>
#include <functional>

class FileLocation;

// Told how a retried operation ended when it needed more than one try or
// gave up. This base records nothing; every caller may pass it.
class FileRetryLog {
public:
  virtual ~FileRetryLog() = default;
  // `second` is null for an operation on one location.
  virtual void RetrySucceeded(UTF8Ref operation, const FileLocation& first, const FileLocation* second,
                              unsigned attempts);
  virtual void RetryGaveUp(UTF8Ref operation, const FileLocation& first, const FileLocation* second,
                           unsigned attempts);

  // A process-wide log that records nothing.
  static FileRetryLog& Silent();
};

// How often and how patiently an operation is tried again.
struct FileRetryPolicy {
  using Sleep = void (*)(std::uint32_t milliseconds);

  unsigned attempts = 9;
  std::uint32_t firstDelayMilliseconds = 40;
  // When set, an EmptyFileLocationError is raised at its first occurrence.
  bool emptyLocationIsFinal = true;
  // Sleeps on the calling thread; tests put a recorder here.
  Sleep sleep = nullptr;

  // 9 tries from 40 ms: moves, copies and deletions.
  static FileRetryPolicy Standard();
  // 8 tries from 16 ms, no exception exempt: forced flushes.
  static FileRetryPolicy Flush();
};

// Runs the operation until it returns, sleeping between failed tries; the
// last failure is raised unchanged once the tries are used up.
void RetryFileOperation(const std::function<void()>& operation, UTF8Ref name, const FileLocation& first,
                        const FileLocation* second, FileRetryLog& log,
                        const FileRetryPolicy& policy = FileRetryPolicy::Standard());

// FileLocation::MoveTo, replacing the target ("ForceMoveFile").
void ForceMoveFile(const FileLocation& source, const FileLocation& target,
                   FileRetryLog& log = FileRetryLog::Silent());
// FileLocation::Rename, never replacing the target ("MoveFile").
void ForceRename(const FileLocation& source, const FileLocation& target, FileRetryLog& log = FileRetryLog::Silent());
// FileLocation::DeleteFile ("DeleteFile").
void ForceDeleteFile(const FileLocation& location, FileRetryLog& log = FileRetryLog::Silent());
// FileLocation::ForceRemove: a missing item is no failure ("ForceNonexistence").
void ForceNonexistence(const FileLocation& location, FileRetryLog& log = FileRetryLog::Silent());
