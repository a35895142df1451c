#include "RootServer/RootServerMain.h"

#include "Relay/ServerTasks/ProtectStoredPasswordSettings.h"
#include "Relay/ServerTasks/StartupCryptoMode.h"
#include "RootServer/AuditLogMoveAside.h"
#include "RootServer/MastheadCache.h"
#include "RootServer/ProxyEnvironment.h"
#include "RootServer/RootServerAssembly.h"
#include "RootServer/RootServerAuditEntry.h"
#include "RootServer/RootServerBanner.h"
#include "RootServer/ServerPaths.h"
#include "RootServer/StartupChecks.h"
#include "Shared/Portable/Charsets/ICUResult.h"
#include "Shared/Portable/Charsets/TextEncodings.h"
#include "Shared/Portable/Logging/AuditLogWriter.h"
#include "Shared/Portable/Logging/LogFileStatusUpdater.h"
#include "Shared/Portable/Logging/LogFileStatusUpdaterLogWriter.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "Shared/Portable/Logging/OutputDebugStringLogWriter.h"
#include "Shared/Portable/Masthead/MastheadEncryptionCertificate.h"
#include "Shared/Portable/Net/HTTPHeaderMap.h"
#include "Shared/Portable/Net/HTTPServerConfiguration.h"
#include "Shared/Portable/Net/SocketSystem.h"
#include "Shared/Portable/Platform/CrashDump.h"
#include "Shared/Portable/Platform/Event.h"
#include "Shared/Portable/Platform/ThreadName.h"
#include "Shared/Portable/Service/SystemService.h"
#include "Shared/Portable/Settings/ConfigurationNumber.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <sqlite3.h>
#include <unicode/uloc.h>

#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <string_view>

namespace {

Event serverStopEvent;

// The status log and the audit log of one run, with the logging thread that
// feeds them. Members go in reverse order: the writers are removed (their
// pending lines written), then the thread stops, then the status log closes.
class RootServerLogs {
public:
  // Step 6: the status log named by the relay server's settings, then the
  // logging thread, then the writer that feeds the status log.
  explicit RootServerLogs(const HTTPServerConfiguration& relayConfiguration)
      : statusLog_(relayConfiguration.logFile.Path().Ref(),
                   static_cast<std::uint32_t>(relayConfiguration.logFileSizeLimit), 1),
        auditSizeLimit_(ReadAuditLogSizeLimit()) {
    if (relayConfiguration.logFileRotationLimit != 0)
      statusLog_.SetRolloverFiles(relayConfiguration.logFileRotationLimit);
    thread_.emplace();
    statusWriter_.emplace(std::make_unique<LogFileStatusUpdaterLogWriter>(statusLog_, false, true));
  }

  // Step 7: an audit file of the older form is moved aside first.
  void StartAuditLog(const FileLocation& storageFolder) {
    const FileLocation auditFile(storageFolder, UTF8Ref(AuditFileName));
    MoveAsideOlderFormAuditLog(auditFile);
    auditWriter_.emplace(std::make_unique<AuditLogWriter>(auditFile, auditSizeLimit_));
  }

private:
  LogFileStatusUpdater statusLog_;
  const std::uint64_t auditSizeLimit_;
  std::optional<LoggingThreadScope> thread_;
  std::optional<LogWriterRegistration> statusWriter_;
  std::optional<LogWriterRegistration> auditWriter_;
};

void LogCritical(UTF8Ref text) {
  if (IsLogCategoryEnabled("critical")) LogLine("critical") << text;
}

void LogCriticalException(const std::exception& error) {
  if (IsLogCategoryEnabled("critical")) LogLine("critical") << error.what();
}

// Under a debugger the main categories also go to its output, once per
// process; the writers stay registered until the process ends.
void AddDebuggerLogWriters() {
  static std::atomic<bool> added{false};
  if (!IsDebuggerPresent() || added.exchange(true)) return;
  for (const char* category : {"debug", "critical", "performance"})
    GetLogManager().AddWriter(*new OutputDebugStringLogWriter(UTF8Ref(std::string_view(category))));
}

void LogBanner() {
  LogCriticalAndAudit(
      FormatRootServerBanner(RootServerVersion(), RootServerBuiltFor(), RootServerRunningOn().Ref()).Ref());
  if (IsLogCategoryEnabled("debug")) LogLine("debug") << "QDX character set is " << ContentCharacterSetName();
}

// Binds the cryptographic library in the mode the masthead file asks for.
// False, with the reason logged, when start-up cannot go on.
bool InitializeCryptoLibrary() {
  try {
    LogCryptoLibraryInitialized(GetActionSiteMastheadPath());
    return true;
  } catch (const Crypto_wrapper_load_library_Failed& error) {
    LogCriticalException(error);
    LogCritical(UTF8Ref("Failed to load libORVcrypto library, exiting."));
  } catch (const Crypto_wrapper_load_function_Failed& error) {
    LogCriticalException(error);
    LogCritical(UTF8Ref("Failed to load a libORVcrypto function, exiting."));
  } catch (const ORV_FIPS_mode_set_Failed& error) {
    LogCriticalException(error);
    LogCritical(UTF8Ref("Failed FIPS setup!  Exiting."));
  } catch (const MastheadFIPSChoiceMismatch&) {
    // Logged where it was found; the next start takes the verified mode.
    LogCritical(UTF8Ref("Failed FIPS setup!  Exiting."));
  }
  return false;
}

}  // namespace

Event& ServerStopEvent() noexcept { return serverStopEvent; }

bool IsStopRequested() { return serverStopEvent.Wait(0); }

void OnRootServerStopRequest() {
  LogCriticalAndAudit(UTF8Ref("ORV Root Server received stop request"));
  serverStopEvent.Set();
}

unsigned RunRootServerService(int argc, const char* const* argv) {
  SystemService service(UTF8Ref("Kormant"), UTF8Ref("Orvane Hestral Server"), &RootServerMain,
                        &OnRootServerStopRequest);
  return service.Run(argc, argv);
}

void RootServerMain() {
  SetCurrentThreadName(UTF8Ref("Main Thread"));
  SetHTTPHeadersSizeLimit(ReadHTTPHeadersSizeLimitSetting());
  InitializeICU();
  SetDeploymentTextEncodings(GetContentCharacterSetName(GetActionSiteMastheadPath()).Ref());

  HTTPServerConfiguration relayConfiguration{UTF8Ref("ORVRelay")};
  const bool authenticating =
      ConfigurationNumber(ConfigurationScope::ClientSetting, "ORVRelay", "Comm", "Authenticating", 0).Value() != 0;

  RootServerLogs logs(relayConfiguration);
  logs.StartAuditLog(GetStoragePath());
  AddDebuggerLogWriters();
  LogBanner();

  if (!StartSocketSystem(24, 5000, &IsStopRequested)) {
    LogCritical(UTF8Ref("Failed Socket setup! Exiting."));
    LogCritical(SocketSystemStatusText().Ref());
    return;
  }
  LogProxyEnvironmentEntries();
  if (!InitializeCryptoLibrary()) return;
  CheckRequiredRegistryKeys();
  ProtectStoredPasswordSettings();
  if (ConfigurationNumber(ConfigurationScope::ClientSetting, "ORVRelay", "HTTPServer", "WriteMiniDumps", 0).Value() ==
      0)
    DisableCrashDumps();
  if (sqlite3_threadsafe() == 0) {
    LogCritical(UTF8Ref("SQLite threadsafe is disabled. Exiting."));
    return;
  }
  UErrorCode status = U_ZERO_ERROR;
  uloc_setDefault("en_US", &status);

  RunRootServer(relayConfiguration, authenticating, serverStopEvent);
}
