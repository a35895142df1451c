// Appends log lines to one file that, once a batch finds it larger than the
// size limit, is first renamed to "{file}.0", the older copies moving up to
// "{file}.9" and the oldest being deleted. Every line break written is CR LF.
// The file is opened per batch; a failure raises the file layer's error.
#pragma once

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Logging/LogWriter.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>

class RotatingLogWriter : public LogWriter {
public:
  // How FormatEntry writes a line.
  static constexpr std::uint32_t TimeStampedLines = 0;  // "{time stamp} -- {message}"
  static constexpr std::uint32_t RawLines = 1;          // the message alone

  // A size limit of 0 never rotates. Unless noLineEnd is set, each line gets
  // a CR LF. The parent directory and its missing ancestors are made here,
  // and a failure to make them is raised.
  RotatingLogWriter(FileLocation location, std::uint64_t sizeLimit, std::uint32_t lineMode, bool noLineEnd);

  // The writer takes only the categories added.
  void AddCategory(UTF8Ref category);
  bool IsCategoryEnabled(UTF8Ref category) override;
  // A line mode other than the two above is a RequirementFailure.
  AutoUString<UTF8> FormatEntry(UTF8Ref category, UTF8Ref message) override;
  void WriteEntries(const LogEntries& entries) override;

private:
  FileLocation location_;
  std::uint64_t sizeLimit_;
  std::uint32_t lineMode_;
  bool noLineEnd_;
  std::set<std::string, std::less<>> categories_;
};

// Rotates the file first when the limit is not 0 and the file is larger than
// it (a file exactly at the limit is kept), then appends the texts. The size
// is checked once per batch, so a file may pass the limit by one batch.
void AppendToRotatingFile(const FileLocation& location, std::uint64_t sizeLimit, const LogEntries& entries);
// Deletes "{file}.9", moves each "{file}.n" present to "{file}.n+1" from 8
// down to 0, then the file to "{file}.0".
void RotateFile(const FileLocation& location);
