#include "Shared/Portable/Files/RetryFileOperation.h"

#include "Shared/Portable/Files/FileIOError.h"
#include "Shared/Portable/Files/FileLocation.h"

#include <chrono>
#include <thread>

namespace {

void SleepOnThisThread(std::uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace

void FileRetryLog::RetrySucceeded(UTF8Ref, const FileLocation&, const FileLocation*, unsigned) {}

void FileRetryLog::RetryGaveUp(UTF8Ref, const FileLocation&, const FileLocation*, unsigned) {}

FileRetryLog& FileRetryLog::Silent() {
  static FileRetryLog log;
  return log;
}

FileRetryPolicy FileRetryPolicy::Standard() { return FileRetryPolicy{9, 40, true, nullptr}; }

FileRetryPolicy FileRetryPolicy::Flush() { return FileRetryPolicy{8, 16, false, nullptr}; }

void RetryFileOperation(const std::function<void()>& operation, UTF8Ref name, const FileLocation& first,
                        const FileLocation* second, FileRetryLog& log, const FileRetryPolicy& policy) {
  const FileRetryPolicy::Sleep sleep = policy.sleep != nullptr ? policy.sleep : SleepOnThisThread;
  std::uint32_t delay = policy.firstDelayMilliseconds;
  for (unsigned attempt = 1;; ++attempt) {
    try {
      operation();
      if (attempt != 1) log.RetrySucceeded(name, first, second, attempt);
      return;
    } catch (const EmptyFileLocationError&) {
      if (policy.emptyLocationIsFinal) throw;
      if (attempt >= policy.attempts) {
        log.RetryGaveUp(name, first, second, attempt);
        throw;
      }
    } catch (...) {
      if (attempt >= policy.attempts) {
        log.RetryGaveUp(name, first, second, attempt);
        throw;
      }
    }
    sleep(delay);
    delay *= 2;
  }
}

void ForceMoveFile(const FileLocation& source, const FileLocation& target, FileRetryLog& log) {
  RetryFileOperation([&] { source.MoveTo(target); }, UTF8Ref("ForceMoveFile"), source, &target, log);
}

void ForceRename(const FileLocation& source, const FileLocation& target, FileRetryLog& log) {
  RetryFileOperation([&] { source.Rename(target); }, UTF8Ref("MoveFile"), source, &target, log);
}

void ForceDeleteFile(const FileLocation& location, FileRetryLog& log) {
  RetryFileOperation([&] { location.DeleteFile(); }, UTF8Ref("DeleteFile"), location, nullptr, log);
}

void ForceNonexistence(const FileLocation& location, FileRetryLog& log) {
  RetryFileOperation([&] { location.ForceRemove(); }, UTF8Ref("ForceNonexistence"), location, nullptr, log);
}
