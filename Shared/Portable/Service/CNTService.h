// The generic service frame: reads the command line, then runs the service
// body in the foreground until SIGTERM or SIGINT asks it to stop, or manages
// the service's systemd unit. Every action returns 1 when it succeeded and 0
// when it failed; the programs exit with that status.
#pragma once

#include "Shared/Portable/Service/SystemctlRunner.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <mutex>
#include <ostream>
#include <string>

// The machine as the frame sees it. Programs take DefaultServiceHost; tests
// give a temporary unit directory, a recording systemctl and a string stream.
struct ServiceHost {
  // Where "-i" writes the unit and "-u" removes it.
  std::string unitDirectory;
  // The program the unit runs; empty for this process's own program.
  std::string programPath;
  SystemctlRunner& systemctl;
  // Where the management actions and a console run report to the user.
  std::ostream& console;
  bool debuggerPresent;
};

class CNTService {
public:
  // An empty display name is the service name.
  CNTService(UTF8Ref serviceName, UTF8Ref displayName, const ServiceHost& host);
  CNTService(const CNTService&) = delete;
  CNTService& operator=(const CNTService&) = delete;
  virtual ~CNTService() = default;

  // The service body; returns when the service is to end.
  virtual void Run() = 0;
  // Asks Run to return; called on another thread while Run runs.
  virtual void Stop() = 0;

  // Reads the switches and carries out the chosen action.
  unsigned ParseStandardArgs(int argc, const char* const* argv);

  // Runs the body in the foreground, as a systemd unit of type simple runs it.
  // 1 once the body has returned.
  unsigned StartDispatcher();
  // The same, reporting to the console as well and showing every log line on
  // standard error.
  unsigned DebugRun();
  // Writes the unit (User= from the account when one is given) and enables it.
  unsigned Install(const std::string& account);
  // Stops the service, disables it and removes its unit.
  unsigned Uninstall();
  // 1 when the service reached the stopped state.
  unsigned StopService();
  unsigned StartService();
  // Sets running to whether the service is active; 1 when the query succeeded.
  unsigned IsRunning(bool& running);

  UTF8Ref ServiceName() const noexcept { return serviceName_.Ref(); }
  UTF8Ref DisplayName() const noexcept { return displayName_.Ref(); }
  bool IsConsoleRun() const noexcept { return console_; }

private:
  unsigned RunInForeground();
  void OnStopSignal();
  // False, with a message for the user, where systemctl is missing.
  bool CheckSystemctl(UTF8Ref verb);
  // Runs "systemctl {verb} {unit}" and gives its exit status.
  int RunSystemctl(const char* verb);
  std::string UnitPath() const;
  // The format's placeholders are the display name, the path and the system's
  // text for errno, in this order.
  void PrintFileError(UTF8Ref format, const std::string& path);
  // The stop signal's thread reports while the body's may.
  void Print(const AutoUString<UTF8>& text);

  AutoUString<UTF8> serviceName_;
  AutoUString<UTF8> displayName_;
  const ServiceHost& host_;
  bool console_ = false;
  std::mutex consoleLock_;
};
