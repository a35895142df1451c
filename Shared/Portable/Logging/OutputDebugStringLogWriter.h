// Shows the lines of one category on the debugger's output, which here is the
// process's standard error: "{thread display name} -- {text}", written at once
// while the line is formatted. The manager's later batches are ignored.
#pragma once

#include "Shared/Portable/Logging/LogWriter.h"

class OutputDebugStringLogWriter : public LogWriter {
public:
  explicit OutputDebugStringLogWriter(UTF8Ref category) : category_(category) {}

  bool IsCategoryEnabled(UTF8Ref category) override;
  // The message, ended by a line feed unless it is empty or ends with one.
  AutoUString<UTF8> FormatEntry(UTF8Ref category, UTF8Ref message) override;
  void WriteEntries(const LogEntries& entries) override;

private:
  CopiedUString<UTF8> category_;
};
