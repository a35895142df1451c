// A status sink that writes "{time stamp} - {text}" and "STATUS:{time stamp} -
// {text}" lines, CR LF each, to a log file it keeps open and flushes after
// every line. Once the lines written reach the size limit the file is moved
// to "{path}_{n}", n cycling through the rollover count, and started anew; the
// first rollover after a restart carries on the cycle of the earlier run.
// Without an open file the lines go to standard error. Safe for several threads.
#pragma once

#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Files/FileWriter.h"
#include "Shared/Portable/Logging/StatusUpdater.h"
#include "Shared/Portable/Platform/CriticalSection.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <optional>

class LogFileStatusUpdater : public StatusUpdater {
public:
  // An empty path writes to standard error. A size limit of 0 never rolls over.
  LogFileStatusUpdater(UTF8Ref path, std::uint32_t sizeLimit, std::int32_t rolloverFiles);
  LogFileStatusUpdater(const LogFileStatusUpdater&) = delete;
  LogFileStatusUpdater& operator=(const LogFileStatusUpdater&) = delete;
  ~LogFileStatusUpdater() override;

  // Closes the open file and opens the path (created when missing, written
  // after its end). A file that cannot be opened leaves the lines to
  // standard error.
  void SetPath(UTF8Ref path);
  void SetSizeLimit(std::uint32_t bytes);
  // A count below 1 is ignored.
  void SetRolloverFiles(std::int32_t count);

  // Never raise: a line that cannot be written is lost.
  void Log(UTF8Ref text) override;
  void SetStatus(UTF8Ref text) override;

private:
  // The caller holds lock_ for these.
  void Reopen();
  void WriteLine(UTF8Ref line);
  void RollOverIfFull();
  void RollOver();

  CriticalSection lock_;
  AutoUString<UTF8> path_;
  WindowsPlatform::FileWritingPath file_;
  std::optional<FileWriter> writer_;  // present while the file is open
  std::uint32_t sizeLimit_;
  // Bytes in the open file, those it held when opened included.
  std::uint64_t written_ = 0;
  std::int32_t rolloverFiles_ = 1;
  std::uint64_t rollovers_ = 0;
};
