#include "Shared/Portable/Logging/LogManager.h"

#include "Shared/Portable/Platform/ThreadName.h"

#include <mutex>
#include <utility>

namespace {

using Hold = std::lock_guard<CriticalSection>;

// The logging thread outlives any failure of a flush or a rebuild.
template <class Step>
void RunSwallowingFailures(Step step) noexcept {
  try {
    step();
  } catch (...) {
  }
}

}  // namespace

LogManager::LogManager(std::int64_t flushIntervalMicroseconds) : flushInterval_(flushIntervalMicroseconds) {
  stopped_.Set();
}

LogManager::~LogManager() {
  try {
    StopLoggingThread();
  } catch (...) {
    // The process is ending; a thread that cannot be joined is not worth a crash.
  }
}

void LogManager::AddWriter(LogWriter& writer) {
  const Hold hold(lock_);
  writers_.insert(&writer);
  RebuildCategories();
}

void LogManager::RemoveWriter(LogWriter& writer) {
  const Hold hold(lock_);
  // The writer leaves every row and the pending lists before the table is
  // rebuilt, so that a rebuild that fails leaves no trace of a writer its
  // owner is about to delete.
  writers_.erase(&writer);
  for (auto& [category, row] : categoryWriters_) std::erase(row, &writer);
  if (const auto entries = pending_.find(&writer); entries != pending_.end()) {
    const LogEntries batch = std::move(entries->second);
    pending_.erase(entries);
    try {
      writer.WriteEntries(batch);
    } catch (...) {
      // The writer is leaving; its last batch is lost like any failed batch.
    }
  }
  RebuildCategories();
}

bool LogManager::IsLogCategoryEnabled(UTF8Ref category) {
  if (stopped_.Wait(0)) return false;
  const Hold hold(lock_);
  if (categories_.find(category) == categories_.end()) {
    categories_.emplace(category);
    RebuildCategories();
  }
  const auto row = categoryWriters_.find(category);
  return row != categoryWriters_.end() && !row->second.empty();
}

void LogManager::LogEntry(UTF8Ref category, UTF8Ref message) {
  const Hold hold(lock_);
  const auto row = categoryWriters_.find(category);
  if (row == categoryWriters_.end()) return;
  // A copy: a writer that logs while formatting may rebuild the table.
  const std::vector<LogWriter*> writers = row->second;
  for (LogWriter* writer : writers) pending_[writer].push_back(writer->FormatEntry(category, message));
}

void LogManager::LogAuditEntry(UTF8Ref category, std::int32_t versionSelector, std::int32_t priority, UTF8Ref user,
                               std::int32_t eventSource, std::int32_t eventLabel, std::int32_t eventType,
                               const std::optional<IPAddress>& clientAddress, UTF8Ref message) {
  const Hold hold(lock_);
  const auto row = categoryWriters_.find(category);
  if (row == categoryWriters_.end()) return;
  const std::vector<LogWriter*> writers = row->second;
  for (LogWriter* writer : writers)
    pending_[writer].push_back(writer->FormatAuditEntry(category, versionSelector, priority, user, eventSource,
                                                        eventLabel, eventType, clientAddress, message));
}

void LogManager::Flush() {
  // The lock stays held while the writers write, so a writer is never asked
  // to format and to write at the same time.
  const Hold hold(lock_);
  std::map<LogWriter*, LogEntries> batches;
  batches.swap(pending_);
  for (const auto& [writer, entries] : batches) {
    try {
      writer->WriteEntries(entries);
    } catch (...) {
      // A failing writer loses this batch; the others are still served.
    }
  }
}

void LogManager::RebuildCategories() {
  const Hold hold(lock_);
  std::map<CopiedUString<UTF8>, std::vector<LogWriter*>, TextLess> table;
  for (const auto& category : categories_) {
    std::vector<LogWriter*>& row = table[category];
    for (LogWriter* writer : writers_)
      if (writer->IsCategoryEnabled(category)) row.push_back(writer);
  }
  categoryWriters_.swap(table);
}

void LogManager::StartLoggingThread() {
  const Hold hold(lock_);
  // One logging thread at a time: a second one would wait on an event that
  // is no longer set and could never be joined.
  if (!thread_.Empty()) return;
  stopped_.Reset();
  try {
    thread_ = StartThread(*this);
  } catch (...) {
    stopped_.Set();
    throw;
  }
}

void LogManager::StopLoggingThread() {
  stopped_.Set();
  ThreadHandle thread;
  {
    // Joined outside the lock: the thread's last flush needs it.
    const Hold hold(lock_);
    thread = std::move(thread_);
  }
  JoinThread(thread);
}

void LogManager::Run() {
  SetCurrentThreadName("Logging");
  while (!stopped_.Wait(flushInterval_)) {
    RunSwallowingFailures([this] { Flush(); });
    RunSwallowingFailures([this] { RebuildCategories(); });
  }
  RunSwallowingFailures([this] { Flush(); });
}

LogManager& GetLogManager() {
  static LogManager manager;
  return manager;
}

bool IsLogCategoryEnabled(UTF8Ref category) { return GetLogManager().IsLogCategoryEnabled(category); }
