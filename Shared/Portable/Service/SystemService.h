// What a server program builds in its entry point: its service name, display
// name, run function and stop function. Run reads the command line, does what
// it asks and gives the process's exit status: 1 when the action succeeded
// (a clean stop included), 0 when it failed.
#pragma once

#include "Shared/Portable/Service/CNTService.h"
#include "Shared/Portable/Text/AutoUString.h"

class SystemService {
public:
  // The program's whole work, returning when the program is to end.
  using RunFunction = void (*)();
  // Asks the run function to return; called on another thread than it.
  using StopFunction = void (*)();

  SystemService(UTF8Ref serviceName, UTF8Ref displayName, RunFunction run, StopFunction stop);
  virtual ~SystemService() = default;

  // On this machine: units in /etc/systemd/system, systemctl from the PATH,
  // messages on standard output.
  unsigned Run(int argc, const char* const* argv);
  unsigned Run(int argc, const char* const* argv, const ServiceHost& host);

private:
  AutoUString<UTF8> serviceName_;
  AutoUString<UTF8> displayName_;
  RunFunction run_;
  StopFunction stop_;
};

// Whether a debugger (any tracer) is attached to this process. Under one every
// command line is a console run, so the body can be stepped through.
bool IsDebuggerPresent();
