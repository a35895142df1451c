// Feeds the program's log lines into a status log as "{thread} - {message}",
// which the status log stamps. Which categories it takes follows two client
// settings, "_ORVRelay_Log_Verbose" and "_ORVRelay_Log_EnabledLogs", read again
// whenever the settings key has changed: "critical" always, "audit" never,
// the rest only when Verbose is not 0 and EnabledLogs (";"-separated names,
// "all", "!name") lets it through.
#pragma once

#include "Shared/Portable/Logging/LogWriter.h"
#include "Shared/Portable/Logging/StatusUpdater.h"
#include "Shared/Portable/Registry/RegistryKeyWatcher.h"

class LogFileStatusUpdaterLogWriter : public LogWriter {
public:
  // With logEverything set every category but "audit" is taken and the
  // settings are never read. Without watchSettings they are never read
  // either, and only "critical" is taken. Watching opens the client settings
  // key of the machine hive, creating it when missing; a failure raises
  // Windows::Error. The status log is not owned.
  LogFileStatusUpdaterLogWriter(StatusUpdater& statusLog, bool logEverything, bool watchSettings);

  bool IsCategoryEnabled(UTF8Ref category) override;
  AutoUString<UTF8> FormatEntry(UTF8Ref category, UTF8Ref message) override;
  // An audit entry other than "audit" is written as a plain line: its fields are dropped.
  AutoUString<UTF8> FormatAuditEntry(UTF8Ref category, std::int32_t versionSelector, std::int32_t priority,
                                     UTF8Ref user, std::int32_t eventSource, std::int32_t eventLabel,
                                     std::int32_t eventType, const std::optional<IPAddress>& clientAddress,
                                     UTF8Ref message) override;
  // Hands each text to the status log's Log.
  void WriteEntries(const LogEntries& entries) override;

private:
  void RefreshSettings();

  StatusUpdater& statusLog_;
  const bool logEverything_;
  bool verbose_ = false;
  AutoUString<UTF8> enabledLogs_;
  RegistryKeyWatcher watcher_;
};

// The choice of a category other than "critical" and "audit" from the two
// settings. An entry names a category exactly (case matters); a plain entry
// beats a "!" entry of the same name, and either beats "all".
bool IsLogCategoryChosen(UTF8Ref category, bool verbose, UTF8Ref enabledLogs);
