#include "Shared/Portable/Logging/RotatingLogWriter.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Files/FileAttributes.h"
#include "Shared/Portable/Files/FileItem.h"
#include "Shared/Portable/Logging/FileLogWriter.h"
#include "Shared/Portable/Logging/LogTimeStamp.h"
#include "Shared/Portable/Logging/NormalizeLineBreaksToCRLF.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"

#include <utility>

namespace {

constexpr std::uint32_t CopyCount = 10;

// "{file}.{n}"
FileLocation NumberedCopy(const FileLocation& location, std::uint32_t n) {
  AutoUString<UTF8> path(location.Path().Ref());
  path.Append('.');
  path.Append(FormatDecimalU32(n, 1).Ref());
  return FileLocation(path);
}

bool Exists(const FileLocation& location) noexcept { return location.GetAttributes() != INVALID_FILE_ATTRIBUTES; }

}  // namespace

RotatingLogWriter::RotatingLogWriter(FileLocation location, std::uint64_t sizeLimit, std::uint32_t lineMode,
                                     bool noLineEnd)
    : location_(std::move(location)), sizeLimit_(sizeLimit), lineMode_(lineMode), noLineEnd_(noLineEnd) {
  const FileLocation directory = LogFileDirectory(location_);
  if (!directory.Empty()) directory.CreateDirectories();
}

void RotatingLogWriter::AddCategory(UTF8Ref category) { categories_.emplace(category.View()); }

bool RotatingLogWriter::IsCategoryEnabled(UTF8Ref category) {
  return categories_.find(category.View()) != categories_.end();
}

AutoUString<UTF8> RotatingLogWriter::FormatEntry(UTF8Ref, UTF8Ref message) {
  ORV_REQUIRE(lineMode_ == TimeStampedLines || lineMode_ == RawLines);
  AutoUString<UTF8> line;
  if (lineMode_ == TimeStampedLines) {
    line.Append(FormatLogTimeStamp().Ref());
    line.Append(UTF8Ref(" -- "));
  }
  line.Append(message);
  if (!noLineEnd_) line.Append(UTF8Ref("\r\n"));
  return NormalizeLineBreaksToCRLF(line);
}

void RotatingLogWriter::WriteEntries(const LogEntries& entries) {
  AppendToRotatingFile(location_, sizeLimit_, entries);
}

void AppendToRotatingFile(const FileLocation& location, std::uint64_t sizeLimit, const LogEntries& entries) {
  if (sizeLimit != 0) {
    FileItem file;
    if (file.Probe(location) && file.Size() > sizeLimit) RotateFile(location);
  }
  AppendToLogFile(location, entries);
}

void RotateFile(const FileLocation& location) {
  const FileLocation oldest = NumberedCopy(location, CopyCount - 1);
  if (Exists(oldest)) oldest.DeleteFile();
  for (std::uint32_t n = CopyCount - 1; n >= 1; --n) {
    const FileLocation older = NumberedCopy(location, n - 1);
    if (Exists(older)) older.MoveTo(NumberedCopy(location, n));
  }
  location.MoveTo(NumberedCopy(location, 0));
}
