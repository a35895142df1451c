// Appends log lines to one file, "{time stamp} -- {message}" and CR LF each,
// opening the file for each batch and closing it after. The parent directory
// is made (one level) when the writer is built, if it can be. A file that
// cannot be opened or written raises the file layer's error; the batch is lost.
#pragma once

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Logging/LogWriter.h"

#include <functional>
#include <set>
#include <string>

class FileLogWriter : public LogWriter {
public:
  // A file the writer creates gets the mode, narrowed by the umask.
  explicit FileLogWriter(FileLocation location, unsigned fileMode = WindowsPlatform::FileWritingPath::DefaultMode);

  // The writer takes only the categories added.
  void AddCategory(UTF8Ref category);
  bool IsCategoryEnabled(UTF8Ref category) override;

  // The category is not written.
  AutoUString<UTF8> FormatEntry(UTF8Ref category, UTF8Ref message) override;
  // The audit file's line (AuditLine.h), stamped now.
  AutoUString<UTF8> FormatAuditEntry(UTF8Ref category, std::int32_t versionSelector, std::int32_t priority,
                                     UTF8Ref user, std::int32_t eventSource, std::int32_t eventLabel,
                                     std::int32_t eventType, const std::optional<IPAddress>& clientAddress,
                                     UTF8Ref message) override;
  void WriteEntries(const LogEntries& entries) override;

  const FileLocation& Location() const noexcept { return location_; }
  unsigned FileMode() const noexcept { return fileMode_; }

private:
  FileLocation location_;
  unsigned fileMode_;
  std::set<std::string, std::less<>> categories_;
};

// Opens the file (creating it with the mode when it is missing), writes the
// texts after its end, one after the other, and closes it.
void AppendToLogFile(const FileLocation& location, const LogEntries& entries,
                     unsigned fileMode = WindowsPlatform::FileWritingPath::DefaultMode);

// The directory that holds the location; empty for a bare name, which lies in
// the working directory.
FileLocation LogFileDirectory(const FileLocation& location);
