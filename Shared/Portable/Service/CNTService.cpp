#include "Shared/Portable/Service/CNTService.h"

#include "Shared/Portable/Exceptions/WindowsError.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/OutputDebugStringLogWriter.h"
#include "Shared/Portable/Service/ServiceCommandLine.h"
#include "Shared/Portable/Service/StopSignalWatcher.h"
#include "Shared/Portable/Service/SystemdUnit.h"

#include <cerrno>
#include <climits>
#include <exception>
#include <memory>
#include <mutex>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

// The account must exist for systemd to start the unit; saying so now beats a
// failed start later.
void RequireAccount(const std::string& account) {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  const int error = ::getpwnam_r(account.c_str(), &entry, buffer.data(), buffer.size(), &found);
  ThrowWindowsErrorIfNonZero(static_cast<std::uint32_t>(error));
  if (found == nullptr) throw ImproperServiceAccount(("There is no account named \"" + account + "\".").c_str());
}

std::string OwnProgramPath() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
  if (length < 0) ThrowLastWindowsError();
  if (static_cast<std::size_t>(length) == sizeof path) throw Windows::Error(ENAMETOOLONG);
  return std::string(path, static_cast<std::size_t>(length));
}

UTF8Ref Text(const std::string& text) noexcept { return UTF8Ref(text); }

UTF8Ref Text(const char* text) noexcept { return UTF8Ref(std::string_view(text)); }

std::string StatusText(int status) { return std::to_string(status); }

// Shows every log line on standard error as it is logged, beside whatever
// the program's own writers do with it.
class ConsoleLogWriter : public OutputDebugStringLogWriter {
public:
  // The category given is never asked for: every category is taken.
  ConsoleLogWriter() : OutputDebugStringLogWriter("console") {}
  bool IsCategoryEnabled(UTF8Ref) override { return true; }
};

}  // namespace

CNTService::CNTService(UTF8Ref serviceName, UTF8Ref displayName, const ServiceHost& host)
    : serviceName_(serviceName), displayName_(displayName.Empty() ? serviceName : displayName), host_(host) {}

unsigned CNTService::ParseStandardArgs(int argc, const char* const* argv) {
  ServiceCommandLine commandLine;
  try {
    commandLine = ParseServiceCommandLine(argc, argv, host_.debuggerPresent);
  } catch (const ExceptionPL& e) {
    Print(FormatUString("{message}{_lf}", e.GetMessage()));
    return 0;
  }
  switch (commandLine.action) {
    case ServiceAction::RunService:
      return StartDispatcher();
    case ServiceAction::DebugRun:
      return DebugRun();
    case ServiceAction::Install:
      return Install(commandLine.account);
    case ServiceAction::Uninstall:
      return Uninstall();
    case ServiceAction::StartService:
      return StartService();
    case ServiceAction::StopService:
      return StopService();
  }
  return 0;
}

unsigned CNTService::StartDispatcher() { return RunInForeground(); }

unsigned CNTService::DebugRun() {
  console_ = true;
  Print(FormatUString("Debugging {name}.{_lf}", displayName_));
  const LogWriterRegistration consoleLog(std::make_unique<ConsoleLogWriter>());
  return RunInForeground();
}

unsigned CNTService::RunInForeground() {
  try {
    const StopSignalWatcher watcher([this] { OnStopSignal(); });
    try {
      Run();
    } catch (const std::exception& e) {
      // The body has ended either way; the service stops as after a request.
      Print(FormatUString("{name} ended by an exception: {what}{_lf}", displayName_, Text(e.what())));
    } catch (...) {
      Print(FormatUString("{name} ended by an exception.{_lf}", displayName_));
    }
  } catch (const std::exception& e) {
    Print(FormatUString("Unable to run {name} - {what}{_lf}", displayName_, Text(e.what())));
    return 0;
  }
  return 1;
}

void CNTService::OnStopSignal() {
  if (console_) Print(FormatUString("Stopping {name}.{_lf}", displayName_));
  try {
    Stop();
  } catch (const std::exception& e) {
    Print(FormatUString("Stopping {name} failed: {what}{_lf}", displayName_, Text(e.what())));
  } catch (...) {
    Print(FormatUString("Stopping {name} failed.{_lf}", displayName_));
  }
}

unsigned CNTService::Install(const std::string& account) {
  if (!CheckSystemctl("install")) return 0;
  std::string path;
  try {
    path = UnitPath();
    if (!account.empty()) RequireAccount(account);
    const std::string program = host_.programPath.empty() ? OwnProgramPath() : host_.programPath;
    WriteNewSystemdUnitFile(path, MakeSystemdUnitText(displayName_, Text(program), Text(account)));
  } catch (const std::exception& e) {
    Print(FormatUString("Unable to install {name} - {what}{_lf}", displayName_, Text(e.what())));
    return 0;
  }
  for (const char* verb : {"daemon-reload", "enable"}) {
    const int status = RunSystemctl(verb);
    if (status == 0) continue;
    Print(FormatUString("Unable to install {name} - systemctl {verb} ended with status {status}{_lf}", displayName_,
                        Text(verb), Text(StatusText(status))));
    // Leaves nothing half-installed, so that installing again can succeed.
    ::unlink(path.c_str());
    RunSystemctl("daemon-reload");
    return 0;
  }
  Print(FormatUString("{name} installed.{_lf}", displayName_));
  return 1;
}

unsigned CNTService::Uninstall() {
  if (!CheckSystemctl("remove")) return 0;
  std::string path;
  try {
    path = UnitPath();
  } catch (const std::exception& e) {
    Print(FormatUString("Unable to remove {name} - {what}{_lf}", displayName_, Text(e.what())));
    return 0;
  }
  if (::access(path.c_str(), F_OK) != 0) {
    PrintFileError("Unable to remove {name} - {path}: {error}{_lf}", path);
    return 0;
  }
  StopService();  // a service that is not running is removed all the same
  if (const int status = RunSystemctl("disable"); status != 0) {
    Print(FormatUString("Unable to remove {name} - systemctl disable ended with status {status}{_lf}",
                        displayName_, Text(StatusText(status))));
    return 0;
  }
  if (::unlink(path.c_str()) != 0) {
    PrintFileError("Unable to remove {name} - {path}: {error}{_lf}", path);
    return 0;
  }
  if (const int status = RunSystemctl("daemon-reload"); status != 0) {
    Print(FormatUString("{name} removed, but systemctl daemon-reload ended with status {status}{_lf}", displayName_,
                        Text(StatusText(status))));
    return 0;
  }
  Print(FormatUString("{name} removed.{_lf}", displayName_));
  return 1;
}

unsigned CNTService::StopService() {
  if (!CheckSystemctl("stop")) return 0;
  Print(FormatUString("Stopping {name}.", displayName_));
  // systemctl returns once the service has stopped.
  if (RunSystemctl("stop") != 0) {
    Print(FormatUString("{_lf}{name} failed to stop.{_lf}", displayName_));
    return 0;
  }
  Print(FormatUString("{_lf}{name} stopped.{_lf}", displayName_));
  return 1;
}

unsigned CNTService::StartService() {
  if (!CheckSystemctl("start")) return 0;
  Print(FormatUString("Starting up {name}.", displayName_));
  if (const int status = RunSystemctl("start"); status != 0) {
    Print(FormatUString("{_lf}{name} failed to start: systemctl start ended with status {status}{_lf}", displayName_,
                        Text(StatusText(status))));
    return 0;
  }
  Print(FormatUString("{_lf}{name} started.{_lf}", displayName_));
  return 1;
}

unsigned CNTService::IsRunning(bool& running) {
  if (!CheckSystemctl("query")) return 0;
  try {
    running = host_.systemctl.Run({"is-active", "--quiet", SystemdUnitName(serviceName_)}) == 0;
  } catch (const std::exception& e) {
    Print(FormatUString("Unable to query {name} - {what}{_lf}", displayName_, Text(e.what())));
    return 0;
  }
  return 1;
}

bool CNTService::CheckSystemctl(UTF8Ref verb) {
  if (host_.systemctl.IsAvailable()) return true;
  Print(FormatUString(
      "Cannot {verb} {name}: systemctl was not found, so systemd does not manage the services of this system.{_lf}",
      verb, displayName_));
  return false;
}

int CNTService::RunSystemctl(const char* verb) {
  try {
    std::vector<std::string> arguments{verb};
    if (std::string_view(verb) != "daemon-reload") arguments.push_back(SystemdUnitName(serviceName_));
    return host_.systemctl.Run(arguments);
  } catch (const std::exception& e) {
    Print(FormatUString("{_lf}systemctl {verb} could not run - {what}{_lf}", Text(verb), Text(e.what())));
    return -1;
  }
}

std::string CNTService::UnitPath() const { return host_.unitDirectory + "/" + SystemdUnitName(serviceName_); }

void CNTService::PrintFileError(UTF8Ref format, const std::string& path) {
  const AutoUString<UTF8> error = FormatWindowsErrorMessage(static_cast<std::uint32_t>(errno), 0, nullptr);
  Print(FormatUString(format, displayName_, Text(path), error));
}

void CNTService::Print(const AutoUString<UTF8>& text) {
  const std::lock_guard lock(consoleLock_);
  host_.console << text.View() << std::flush;
}
