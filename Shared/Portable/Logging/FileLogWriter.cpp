#include "Shared/Portable/Logging/FileLogWriter.h"

#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Files/FileWriter.h"
#include "Shared/Portable/Logging/AuditLine.h"
#include "Shared/Portable/Logging/LogTimeStamp.h"

#include <utility>

FileLogWriter::FileLogWriter(FileLocation location, unsigned fileMode)
    : location_(std::move(location)), fileMode_(fileMode) {
  try {
    const FileLocation directory = LogFileDirectory(location_);
    if (!directory.Empty()) directory.CreateDirectory();
  } catch (...) {
    // A directory that cannot be made shows when the first batch is written.
  }
}

void FileLogWriter::AddCategory(UTF8Ref category) { categories_.emplace(category.View()); }

bool FileLogWriter::IsCategoryEnabled(UTF8Ref category) {
  return categories_.find(category.View()) != categories_.end();
}

AutoUString<UTF8> FileLogWriter::FormatEntry(UTF8Ref, UTF8Ref message) {
  return FormatUString("{t} -- {m}{_crlf}", FormatLogTimeStamp(), message);
}

AutoUString<UTF8> FileLogWriter::FormatAuditEntry(UTF8Ref, std::int32_t versionSelector, std::int32_t priority,
                                                  UTF8Ref user, std::int32_t eventSource, std::int32_t eventLabel,
                                                  std::int32_t eventType,
                                                  const std::optional<IPAddress>& clientAddress, UTF8Ref message) {
  return FormatAuditLine(FormatLogTimeStamp(), versionSelector, priority, user, eventSource, eventLabel, eventType,
                         clientAddress, message);
}

void FileLogWriter::WriteEntries(const LogEntries& entries) { AppendToLogFile(location_, entries, fileMode_); }

void AppendToLogFile(const FileLocation& location, const LogEntries& entries, unsigned fileMode) {
  WindowsPlatform::FileWritingPath file;
  file.OpenAlways(location, fileMode);
  FileWriter writer(file, file.Size());
  for (const auto& entry : entries) writer.Write(entry.Ref().AsData());
  file.Close();
}

FileLocation LogFileDirectory(const FileLocation& location) {
  const std::string_view path = location.Path().View();
  if (path.find_first_of("/\\") == std::string_view::npos) return FileLocation();
  return location.GetParent();
}
