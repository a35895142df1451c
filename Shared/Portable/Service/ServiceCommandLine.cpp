#include "Shared/Portable/Service/ServiceCommandLine.h"

#include <string_view>

namespace {

// The value of "-l" or "-p": the next argument, taken as it is even when it
// begins with "-".
const char* SwitchValue(int argc, const char* const* argv, int& index, char letter) {
  if (index + 1 >= argc) {
    const std::string message = std::string("The switch -") + letter + " needs a value after it.";
    throw ServiceSwitchValueMissing(message.c_str());
  }
  return argv[++index];
}

}  // namespace

ServiceCommandLine ParseServiceCommandLine(int argc, const char* const* argv, bool debuggerPresent) {
  ServiceCommandLine result;
  for (int index = 1; index < argc; ++index) {
    const std::string_view argument = argv[index] == nullptr ? std::string_view() : argv[index];
    if (argument.size() != 2 || argument[0] != '-') continue;
    switch (argument[1]) {
      case 'd':
        result.action = ServiceAction::DebugRun;
        return result;
      case 'i':
        result.action = ServiceAction::Install;
        break;
      case 'u':
        result.action = ServiceAction::Uninstall;
        break;
      case 's':
        result.action = ServiceAction::StartService;
        break;
      case 'e':
        result.action = ServiceAction::StopService;
        break;
      case 'l':
        result.account = SwitchValue(argc, argv, index, 'l');
        break;
      case 'p':
        throw ServicePasswordRefused(
            "A password on the command line is refused: the service runs under its account without one.");
      default:
        break;
    }
  }
  if (debuggerPresent) result.action = ServiceAction::DebugRun;
  return result;
}
