// The process-wide hub of all logging. Writers register here; a line in a
// category is formatted at once by every writer that takes the category and
// kept pending until the "Logging" thread hands the batch to the writer, about
// once a second. While no logging thread runs, no category is enabled, so the
// text of a log line is never even built: ask IsLogCategoryEnabled first.
#pragma once

#include "Shared/Portable/Logging/LogWriter.h"
#include "Shared/Portable/Platform/Callable.h"
#include "Shared/Portable/Platform/CriticalSection.h"
#include "Shared/Portable/Platform/Event.h"
#include "Shared/Portable/Platform/Thread.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

class LogManager : public Callable<void (*)()> {
public:
  static constexpr std::int64_t DefaultFlushIntervalMicroseconds = 1'000'000;

  // Stopped: no logging thread, nothing enabled.
  explicit LogManager(std::int64_t flushIntervalMicroseconds = DefaultFlushIntervalMicroseconds);
  LogManager(const LogManager&) = delete;
  LogManager& operator=(const LogManager&) = delete;
  // Stops a logging thread that still runs, after its last flush.
  ~LogManager() override;

  // The writer is not owned; it receives the lines logged after this call.
  void AddWriter(LogWriter& writer);
  // Writes the writer's pending lines before it returns (a failure to write
  // them is swallowed); the caller may delete the writer afterwards.
  void RemoveWriter(LogWriter& writer);

  // False while no logging thread runs. A category asked for the first time
  // is remembered and the writers are asked at once whether they take it.
  bool IsLogCategoryEnabled(UTF8Ref category);

  // Has each writer that takes the category format the line and keeps the
  // result pending. A category never asked for reaches no writer.
  void LogEntry(UTF8Ref category, UTF8Ref message);
  // The same for an audit line and the writers' audit format.
  void LogAuditEntry(UTF8Ref category, std::int32_t versionSelector, std::int32_t priority, UTF8Ref user,
                     std::int32_t eventSource, std::int32_t eventLabel, std::int32_t eventType,
                     const std::optional<IPAddress>& clientAddress, UTF8Ref message);

  // Hands every writer its pending lines, writer by writer; a writer that
  // fails loses that batch only.
  void Flush();
  // Asks every writer again which of the known categories it takes, so that
  // writers whose choice follows settings are followed.
  void RebuildCategories();

  // A second start while the thread runs changes nothing.
  void StartLoggingThread();
  // Returns once the thread has made its last flush and ended.
  void StopLoggingThread();

  // The body of the logging thread.
  void Run() override;

private:
  struct TextLess {
    using is_transparent = void;
    bool operator()(UTF8Ref a, UTF8Ref b) const noexcept { return a < b; }
  };

  const std::int64_t flushInterval_;
  CriticalSection lock_;  // re-entered when asking for a category rebuilds the table
  std::set<LogWriter*> writers_;
  std::set<CopiedUString<UTF8>, TextLess> categories_;
  std::map<CopiedUString<UTF8>, std::vector<LogWriter*>, TextLess> categoryWriters_;
  std::map<LogWriter*, LogEntries> pending_;
  // Set while no logging thread runs; tested without the lock.
  Event stopped_;
  ThreadHandle thread_;
};

// The process's manager, made on first use and destroyed at exit.
LogManager& GetLogManager();

// GetLogManager().IsLogCategoryEnabled: the test before every log line.
bool IsLogCategoryEnabled(UTF8Ref category);
