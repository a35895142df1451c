// A destination of log lines (a file, the audit file, the debugger output).
// The log manager asks each writer which categories it takes, has it format
// every line at once on the thread that logs it, and later hands it the
// formatted texts in batches. The manager never calls one writer concurrently.
#pragma once

#include "Shared/Portable/Net/IPAddress.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <optional>
#include <vector>

// Formatted texts in the order in which their lines were logged.
using LogEntries = std::vector<AutoUString<UTF8>>;

class LogWriter {
public:
  virtual ~LogWriter() = default;

  virtual bool IsCategoryEnabled(UTF8Ref category) = 0;
  // The client address is the requesting client's, when there is one. Writers without an audit format keep the base,
  // which returns a placeholder text.
  virtual AutoUString<UTF8> FormatAuditEntry(UTF8Ref category, std::int32_t versionSelector, std::int32_t priority,
                                             UTF8Ref user, std::int32_t eventSource, std::int32_t eventLabel,
                                             std::int32_t eventType, const std::optional<IPAddress>& clientAddress,
                                             UTF8Ref message);
  // Called while the line is logged, so a time stamp in the text is the time
  // of logging, not of writing.
  virtual AutoUString<UTF8> FormatEntry(UTF8Ref category, UTF8Ref message) = 0;
  virtual void WriteEntries(const LogEntries& entries) = 0;
};
