#include "Shared/Portable/Service/SystemService.h"

#include "Shared/Portable/Platform/CrashDump.h"
#include "Shared/Portable/Service/SystemdUnit.h"

#include <fstream>
#include <iostream>
#include <string>

namespace {

class MyNTService : public CNTService {
public:
  MyNTService(UTF8Ref serviceName, UTF8Ref displayName, const ServiceHost& host, SystemService::RunFunction run,
              SystemService::StopFunction stop)
      : CNTService(serviceName, displayName, host), run_(run), stop_(stop) {}

  // An exception leaving either function is reported as a crash, then goes on
  // to the frame, which ends the run or the stop request as usual.
  void Run() override { RunWithCrashDumps(run_); }
  void Stop() override { RunWithCrashDumps(stop_); }

private:
  SystemService::RunFunction run_;
  SystemService::StopFunction stop_;
};

}  // namespace

SystemService::SystemService(UTF8Ref serviceName, UTF8Ref displayName, RunFunction run, StopFunction stop)
    : serviceName_(serviceName), displayName_(displayName), run_(run), stop_(stop) {}

unsigned SystemService::Run(int argc, const char* const* argv) {
  ProcessSystemctlRunner systemctl(DefaultSystemctlSearchPath());
  const ServiceHost host{DefaultSystemdUnitDirectory, std::string(), systemctl, std::cout, IsDebuggerPresent()};
  return Run(argc, argv, host);
}

unsigned SystemService::Run(int argc, const char* const* argv, const ServiceHost& host) {
  MyNTService service(serviceName_, displayName_, host, run_, stop_);
  return service.ParseStandardArgs(argc, argv);
}

bool IsDebuggerPresent() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("TracerPid:", 0) == 0) return std::stoul(line.substr(10)) != 0;
  }
  return false;
}
