#include "Shared/Portable/Logging/LogFileStatusUpdaterLogWriter.h"

#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Platform/ThreadName.h"
#include "Shared/Portable/Registry/RegistryKey.h"
#include "Shared/Portable/Registry/RegistryTypes.h"
#include "Shared/Portable/Settings/ConfigurationLocation.h"
#include "Shared/Portable/Settings/ConfigurationNumber.h"
#include "Shared/Portable/Settings/ConfigurationString.h"

#include <string_view>

LogFileStatusUpdaterLogWriter::LogFileStatusUpdaterLogWriter(StatusUpdater& statusLog, bool logEverything,
                                                             bool watchSettings)
    : statusLog_(statusLog), logEverything_(logEverything) {
  if (watchSettings)
    watcher_ = RegistryKeyWatcher(OpenRegistryKey(HKEY_LOCAL_MACHINE, ClientSettingsKeyPath, KEY_ALL_ACCESS), true,
                                  REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET);
}

bool LogFileStatusUpdaterLogWriter::IsCategoryEnabled(UTF8Ref category) {
  if (category == UTF8Ref("audit")) return false;
  if (category == UTF8Ref("critical") || logEverything_) return true;
  RefreshSettings();
  return IsLogCategoryChosen(category, verbose_, enabledLogs_);
}

AutoUString<UTF8> LogFileStatusUpdaterLogWriter::FormatEntry(UTF8Ref, UTF8Ref message) {
  return FormatUString("{n} - {m}", CurrentThreadDisplayName(), message);
}

AutoUString<UTF8> LogFileStatusUpdaterLogWriter::FormatAuditEntry(UTF8Ref category, std::int32_t, std::int32_t,
                                                                  UTF8Ref, std::int32_t, std::int32_t, std::int32_t,
                                                                  const std::optional<IPAddress>&, UTF8Ref message) {
  return FormatEntry(category, message);
}

void LogFileStatusUpdaterLogWriter::WriteEntries(const LogEntries& entries) {
  for (const auto& entry : entries) statusLog_.Log(entry);
}

void LogFileStatusUpdaterLogWriter::RefreshSettings() {
  // The manager asks while a line is being logged: a hive that cannot be
  // read keeps the choice made last rather than failing the caller's line.
  try {
    if (!watcher_.HasChanged()) return;
    const ConfigurationNumber verbose(ConfigurationScope::ClientSetting, "ORVRelay", "Log", "Verbose", 0);
    const ConfigurationString enabledLogs(ConfigurationScope::ClientSetting, "ORVRelay", "Log", "EnabledLogs",
                                          verbose.Value() != 0 ? UTF8Ref("all") : UTF8Ref());
    verbose_ = verbose.Value() != 0;
    enabledLogs_.Assign(enabledLogs.Value());
    watcher_.Rearm();
  } catch (...) {
  }
}

bool IsLogCategoryChosen(UTF8Ref category, bool verbose, UTF8Ref enabledLogs) {
  if (!verbose) return false;
  if (enabledLogs.Empty()) return true;
  const AutoUString<UTF8> list = FormatUString(";{s};", enabledLogs);
  const std::string_view entries = list.View();
  if (entries.find(FormatUString(";{s};", category).View()) != std::string_view::npos) return true;
  if (entries.find(FormatUString(";!{s};", category).View()) != std::string_view::npos) return false;
  return entries.find(";all;") != std::string_view::npos;
}
