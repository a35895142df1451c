// Reads a service program's switches. A switch is exactly "-" and one letter,
// case-sensitive; anything else is skipped. "-d" acts at once and ends the
// reading; of "-i", "-u", "-s" and "-e" the last one wins; "-l" takes the next
// argument as the account. "-p" (a password) is refused: the unit needs none.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"

#include <string>

enum class ServiceAction {
  RunService,  // no action switch: run as the service, in the foreground
  DebugRun,    // "-d", or any command line under a debugger
  Install,     // "-i"
  Uninstall,   // "-u"
  StartService,  // "-s"
  StopService,   // "-e"
};

struct ServiceCommandLine {
  ServiceAction action = ServiceAction::RunService;
  // The account the installed service runs under ("-l"); empty for root.
  std::string account;
};

// "-l" or "-p" is the last argument.
class ServiceSwitchValueMissing : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};
// "-p": a password on the command line would show in every process listing,
// and the service manager needs none to run a program under an account.
class ServicePasswordRefused : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};

// Reads the arguments after the program name (argv[0]). Under a debugger every
// command line that gets past the switches is a console run.
ServiceCommandLine ParseServiceCommandLine(int argc, const char* const* argv, bool debuggerPresent);
