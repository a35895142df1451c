// The root server program. Outside a debugger an exception that escapes the
// service frame is reported as a crash and raised again, so the system sees
// the failure; under one it is left to the debugger.
#include "RootServer/RootServerMain.h"
#include "Shared/Portable/Platform/CrashDump.h"
#include "Shared/Portable/Service/SystemService.h"

int main(int argc, char** argv) {
  if (IsDebuggerPresent()) return static_cast<int>(RunRootServerService(argc, argv));
  return static_cast<int>(RunWithCrashDumps([&] { return RunRootServerService(argc, argv); }));
}
