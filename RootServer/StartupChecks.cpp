#include "RootServer/StartupChecks.h"

#include "Relay/Mailbox/MailboxState.h"
#include "RootServer/StartupHTTPServer.h"
#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Portable/DownloadManager/ServiceDownloadManager.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Platform/Event.h"
#include "Shared/Portable/Platform/Timeout.h"
#include "Shared/Portable/Settings/ConfigurationNumber.h"
#include "Shared/Portable/Settings/ConfigurationString.h"

#include <exception>
#include <string_view>

namespace {

struct RequiredValue {
  ConfigurationScope scope;
  const char* app;
  const char* mod;  // empty: none
  const char* var;
};

constexpr RequiredValue RequiredValues[] = {
    {ConfigurationScope::CompanyKey, "Hestral Server", "", "HestralServerFolder"},
    {ConfigurationScope::CompanyKey, "Hestral Server", "", "Port"},
    {ConfigurationScope::CompanyKey, "Hestral Server", "", "wwwRootFolder"},
    {ConfigurationScope::CompanyKey, "Hestral Server", "GlobalOptions", "StoragePath"},
    {ConfigurationScope::CompanyKey, "Hestral Server", "Installer", "Hostname"},
    {ConfigurationScope::CompanyKey, "Hestral Server", "GatherService", "DownloadMirror URL"},
    {ConfigurationScope::CompanyKey, "Hestral Server", "Brathe", "BufferDir"},
    {ConfigurationScope::CompanyKey, "Hestral Server", "Brathe", "DataDirectoryPath"},
    {ConfigurationScope::CompanyKey, "Hestral Server", "Tamsel", "DataDirectoryPath"},
    {ConfigurationScope::ClientSetting, "ORVRelay", "HTTPServer", "ServerRootPath"},
    {ConfigurationScope::ClientSetting, "ORVRelay", "HTTPServer", "PortNumber"},
};

void LogMissing(const RequiredValue& value) {
  if (!IsLogCategoryEnabled("critical")) return;
  LogLine line("critical");
  line << "Configuration Key ";
  if (value.scope == ConfigurationScope::ClientSetting) {
    line << "HestralClient\\Settings\\Client\\_" << value.app << "_" << value.mod << "_" << value.var;
  } else {
    line << value.app;
    if (value.mod[0] != '\0') line << "\\" << value.mod;
    line << "\\" << value.var;
  }
  line << " is missing unexpectedly ";
}

ConfigurationString CurrentEpoch() {
  return ConfigurationString(ConfigurationScope::CompanyKey, UTF8Ref("HestralClient"), UTF8Ref("GlobalOptions"),
                             UTF8Ref("ActionSiteEpoch"), UTF8Ref(""));
}

ConfigurationString StoredEpoch() {
  return ConfigurationString(ConfigurationScope::CompanyKey, UTF8Ref("ORVRelay"), UTF8Ref("GlobalOptions"),
                             UTF8Ref("ActionSiteEpoch"), UTF8Ref(""));
}

// True once the manager was idle after a pass, false when the stop came first.
bool WaitUntilIdle(ServiceDownloadManager& downloadManager, Event& stop) {
  Event idle;
  downloadManager.SignalWhenIdle(idle);
  // Taken back on every way out: after a stop the manager must not set an
  // event that is gone.
  struct IdleSignal {
    ServiceDownloadManager& manager;
    Event& event;
    ~IdleSignal() { manager.CancelIdleSignal(event); }
  } const signal{downloadManager, idle};
  return WaitForEitherEvent(stop, idle, InfiniteTimeout) != &stop;
}

}  // namespace

void CheckRequiredRegistryKeys() {
  for (const RequiredValue& value : RequiredValues) {
    const ConfigurationString setting(value.scope, UTF8Ref(std::string_view(value.app)),
                                      UTF8Ref(std::string_view(value.mod)), UTF8Ref(std::string_view(value.var)),
                                      UTF8Ref(""));
    if (setting.Value().Empty()) LogMissing(value);
  }
}

bool ConnectRootServerDatabase(const DatabaseConnectionParameters& parameters) {
  try {
    const DatabaseConnection connection(parameters);
    if (IsLogCategoryEnabled("critical")) LogLine("critical") << "Successfully connected to database";
    return true;
  } catch (const std::exception& error) {
    if (IsLogCategoryEnabled("critical"))
      LogLine("critical") << "Startup failed: error testing database connection: " << error.what();
    if (IsLogCategoryEnabled("critical")) LogLine("critical") << "Will retry in 5 seconds";
    return false;
  }
}

bool WaitOnStartupPage(StartupHTTPServer& startupServer, Event& stop, UTF8Ref status,
                       const std::function<bool()>& attempt, std::int64_t retryMicroseconds) {
  startupServer.SetStatus(status);
  while (!attempt()) {
    // Without the page clients get no answer, but the wait itself goes on.
    try {
      startupServer.Show();
    } catch (const std::exception& error) {
      if (IsLogCategoryEnabled("critical"))
        LogLine("critical") << "The start-up page could not be served: " << error.what();
    }
    if (stop.Wait(retryMicroseconds)) return false;
  }
  return true;
}

bool WaitForDatabase(StartupHTTPServer& startupServer, Event& stop, const DatabaseConnectionParameters& parameters,
                     std::int64_t retryMicroseconds) {
  return WaitOnStartupPage(
      startupServer, stop, UTF8Ref("Waiting for the database to become available"),
      [&] { return ConnectRootServerDatabase(parameters); }, retryMicroseconds);
}

bool HasOwnHTTPServerPort(UTF8Ref app) {
  const ConfigurationNumber relay(ConfigurationScope::ClientSetting, UTF8Ref("ORVRelay"), UTF8Ref("HTTPServer"),
                                  UTF8Ref("PortNumber"), 0xFFFFFFFFu);
  const ConfigurationNumber own(ConfigurationScope::ClientSetting, app, UTF8Ref("HTTPServer"), UTF8Ref("PortNumber"),
                                relay.Value());
  return relay.Value() != own.Value();
}

bool ActionSiteEpochChanged() {
  const ConfigurationString current = CurrentEpoch();
  ConfigurationString stored = StoredEpoch();
  if (stored.Value().Empty()) {
    stored.Write(current.Value());
    return false;
  }
  return current.Value().Empty() || !(current.Value() == stored.Value());
}

void SetActionSiteEpoch() {
  const ConfigurationString current = CurrentEpoch();
  StoredEpoch().Write(current.Value());
}

void DeleteActionsAndMailboxesOnEpochChange(ServiceDownloadManager* downloadManager, Event& stop,
                                            MailboxState& mailboxState) {
  if (IsLogCategoryEnabled("debug"))
    LogLine("debug") << "The action site epoch changed. Deleting all actions and mailboxes.";
  if (downloadManager != nullptr && !WaitUntilIdle(*downloadManager, stop)) return;
  mailboxState.ResetMailboxes();
  SetActionSiteEpoch();
}
