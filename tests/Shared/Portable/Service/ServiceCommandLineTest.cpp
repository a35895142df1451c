#include "Shared/Portable/Service/ServiceCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

ServiceCommandLine Parse(std::vector<const char*> arguments, bool debuggerPresent = false) {
  arguments.insert(arguments.begin(), "program");
  return ParseServiceCommandLine(static_cast<int>(arguments.size()), arguments.data(), debuggerPresent);
}

TEST(ServiceCommandLine, ChoosesTheActionOfTheSwitches) {
  struct Case {
    std::vector<const char*> arguments;
    bool debuggerPresent;
    ServiceAction action;
    std::string account;
  } cases[] = {
      {{}, false, ServiceAction::RunService, ""},
      {{"-d"}, false, ServiceAction::DebugRun, ""},
      {{"-i"}, false, ServiceAction::Install, ""},
      {{"-u"}, false, ServiceAction::Uninstall, ""},
      {{"-s"}, false, ServiceAction::StartService, ""},
      {{"-e"}, false, ServiceAction::StopService, ""},
      // The last action switch wins.
      {{"-i", "-u"}, false, ServiceAction::Uninstall, ""},
      {{"-u", "-e", "-s"}, false, ServiceAction::StartService, ""},
      {{"-s", "-i"}, false, ServiceAction::Install, ""},
      // "-d" acts at once: nothing after it is read.
      {{"-d", "-i"}, false, ServiceAction::DebugRun, ""},
      {{"-i", "-d", "-l"}, false, ServiceAction::DebugRun, ""},
      // Only "-" and one letter, case-sensitive, is a switch.
      {{"-x", "install", "-install", "-I", "-D", "i", "--", "-"}, false, ServiceAction::RunService, ""},
      {{"-U", "-i"}, false, ServiceAction::Install, ""},
      // "-l" takes the next argument, even one that looks like a switch.
      {{"-i", "-l", "hestral"}, false, ServiceAction::Install, "hestral"},
      {{"-l", "-u", "-i"}, false, ServiceAction::Install, "-u"},
      {{"-l", "first", "-l", "second", "-i"}, false, ServiceAction::Install, "second"},
      // Under a debugger every run is a console run.
      {{"-s"}, true, ServiceAction::DebugRun, ""},
      {{"-i", "-l", "hestral"}, true, ServiceAction::DebugRun, "hestral"},
      {{}, true, ServiceAction::DebugRun, ""},
  };
  for (const auto& c : cases) {
    const ServiceCommandLine result = Parse(c.arguments, c.debuggerPresent);
    std::string line;
    for (const char* argument : c.arguments) line += std::string(argument) + " ";
    EXPECT_EQ(result.action, c.action) << line;
    EXPECT_EQ(result.account, c.account) << line;
  }
}

TEST(ServiceCommandLine, RefusesAPasswordAndASwitchWithoutItsValue) {
  EXPECT_THROW(Parse({"-i", "-p", "secret"}), ServicePasswordRefused);
  EXPECT_THROW(Parse({"-p", "secret", "-i"}), ServicePasswordRefused);
  EXPECT_THROW(Parse({"-i", "-p"}), ServicePasswordRefused);
  EXPECT_THROW(Parse({"-i", "-l"}), ServiceSwitchValueMissing);
  // Consumed as the account, the "-p" is no switch.
  EXPECT_EQ(Parse({"-l", "-p", "-i"}).account, "-p");
  // Nothing after "-d" is read, a password included.
  EXPECT_EQ(Parse({"-d", "-p", "secret"}).action, ServiceAction::DebugRun);
  try {
    Parse({"-i", "-p", "secret"});
  } catch (const ServicePasswordRefused& e) {
    EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos);
  }
}

}  // namespace
