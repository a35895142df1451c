#include "Shared/Portable/Service/SystemService.h"

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "Shared/Portable/Platform/Event.h"
#include "Shared/Portable/Platform/Timeout.h"
#include "Shared/Portable/Service/SystemdUnit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Records every command line instead of running systemctl; each verb exits
// with the status set for it, 0 when none is set.
class RecordingSystemctl : public SystemctlRunner {
public:
  bool IsAvailable() override { return available; }
  int Run(const std::vector<std::string>& arguments) override {
    calls.push_back(arguments);
    const auto status = statuses.find(arguments.at(0));
    return status == statuses.end() ? 0 : status->second;
  }

  bool available = true;
  std::map<std::string, int> statuses;
  std::vector<std::vector<std::string>> calls;
};

using Calls = std::vector<std::vector<std::string>>;

// What the test's run and stop functions do and saw. They are plain functions,
// so they reach it through this one object.
struct Body {
  enum class Behaviour { Return, RaiseStopSignalsAndWait, Throw, Log } behaviour = Behaviour::Return;
  std::atomic<int> runCalls{0};
  std::atomic<int> stopCalls{0};
  std::thread::id runThread;
  std::thread::id stopThread;
  Event stopped;
};
Body* body = nullptr;

void RunBody() {
  ++body->runCalls;
  body->runThread = std::this_thread::get_id();
  switch (body->behaviour) {
    case Body::Behaviour::Return:
      return;
    case Body::Behaviour::RaiseStopSignalsAndWait:
      // Both signals before the stop is seen; the stop function still runs once.
      std::raise(SIGTERM);
      std::raise(SIGINT);
      body->stopped.Wait(InfiniteTimeout);
      return;
    case Body::Behaviour::Throw:
      throw NonDumpableExceptionPL("out of disk");  // no crash report from a test
    case Body::Behaviour::Log: {
      // As a program's body does: it starts the logging it uses.
      const LoggingThreadScope logging;
      if (IsLogCategoryEnabled("service-test")) LogLine("service-test") << "hello from the body";
      return;
    }
  }
}

void StopBody() {
  ++body->stopCalls;
  body->stopThread = std::this_thread::get_id();
  body->stopped.Set();
}

class SystemServiceTest : public ::testing::Test {
protected:
  void SetUp() override {
    char directoryTemplate[] = "/tmp/SystemServiceTest.XXXXXX";
    ASSERT_NE(::mkdtemp(directoryTemplate), nullptr);
    directory_ = directoryTemplate;
    body = &body_;
  }
  void TearDown() override {
    body = nullptr;
    std::filesystem::remove_all(directory_);
  }

  unsigned Run(std::vector<const char*> arguments, bool debuggerPresent = false) {
    arguments.insert(arguments.begin(), "tester");
    const ServiceHost host{directory_.string(), "/opt/test/bin/tester", systemctl_, console_, debuggerPresent};
    SystemService service("TestService", "Test Service", RunBody, StopBody);
    return service.Run(static_cast<int>(arguments.size()), arguments.data(), host);
  }

  std::filesystem::path UnitPath() const { return directory_ / "TestService.service"; }
  std::string UnitText() const {
    std::ifstream in(UnitPath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The console output so far, which is then forgotten.
  std::string TakeConsole() {
    std::string text = console_.str();
    console_.str("");
    return text;
  }

  std::filesystem::path directory_;
  RecordingSystemctl systemctl_;
  std::ostringstream console_;
  Body body_;
};

TEST_F(SystemServiceTest, DebugSwitchRunsTheBodyOnTheCallingThread) {
  EXPECT_EQ(Run({"-d", "-i"}), 1u);
  EXPECT_EQ(body_.runCalls, 1);
  EXPECT_EQ(body_.runThread, std::this_thread::get_id());
  EXPECT_EQ(body_.stopCalls, 0);
  EXPECT_EQ(TakeConsole(), "Debugging Test Service.\n");
  // Nothing was installed.
  EXPECT_TRUE(systemctl_.calls.empty());
  EXPECT_FALSE(std::filesystem::exists(UnitPath()));

  // Under a debugger even "-i" runs the body.
  EXPECT_EQ(Run({"-i"}, true), 1u);
  EXPECT_EQ(body_.runCalls, 2);
  EXPECT_FALSE(std::filesystem::exists(UnitPath()));
}

TEST_F(SystemServiceTest, DebugRunShowsTheLogOnStandardError) {
  body_.behaviour = Body::Behaviour::Log;
  struct Case {
    const char* argument;
    bool shown;
  } cases[] = {{"-d", true}, {"-x", false}};
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run({c.argument}), 1u);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors.find(" -- hello from the body\n") != std::string::npos, c.shown) << c.argument << errors;
  }
}

TEST_F(SystemServiceTest, StopSignalsCallTheStopFunctionOnceOnAnotherThread) {
  struct Case {
    std::vector<const char*> arguments;
    std::string console;
  } cases[] = {
      {{}, ""},
      {{"-d"}, "Debugging Test Service.\nStopping Test Service.\n"},
  };
  for (const auto& c : cases) {
    Body fresh;
    fresh.behaviour = Body::Behaviour::RaiseStopSignalsAndWait;
    body = &fresh;
    EXPECT_EQ(Run(c.arguments), 1u);
    EXPECT_EQ(fresh.runCalls, 1);
    EXPECT_EQ(fresh.stopCalls, 1);
    EXPECT_EQ(fresh.runThread, std::this_thread::get_id());
    EXPECT_NE(fresh.stopThread, std::this_thread::get_id());
    EXPECT_EQ(TakeConsole(), c.console);
    body = &body_;
  }
  // The signals' own handling is back once the run is over.
  struct sigaction current {};
  ASSERT_EQ(::sigaction(SIGTERM, nullptr, &current), 0);
  EXPECT_EQ(current.sa_handler, SIG_DFL);
}

TEST_F(SystemServiceTest, BodyEndingByAnExceptionStillEndsTheRun) {
  body_.behaviour = Body::Behaviour::Throw;
  EXPECT_EQ(Run({}), 1u);
  EXPECT_EQ(TakeConsole(), "Test Service ended by an exception: out of disk\n");
}

TEST_F(SystemServiceTest, InstallWritesTheUnitAndEnablesIt) {
  EXPECT_EQ(Run({"-l", "nobody", "-i"}), 1u);
  EXPECT_EQ(UnitText(), MakeSystemdUnitText("Test Service", "/opt/test/bin/tester", "nobody"));
  EXPECT_NE(UnitText().find("User=nobody\n"), std::string::npos);
  EXPECT_EQ(systemctl_.calls, (Calls{{"daemon-reload"}, {"enable", "TestService.service"}}));
  EXPECT_EQ(TakeConsole(), "Test Service installed.\n");

  // A second install changes nothing and says why.
  systemctl_.calls.clear();
  EXPECT_EQ(Run({"-i"}), 0u);
  EXPECT_TRUE(systemctl_.calls.empty());
  EXPECT_EQ(TakeConsole(), "Unable to install Test Service - " + UnitPath().string() + " exists already.\n");
  EXPECT_NE(UnitText().find("User=nobody\n"), std::string::npos);
}

TEST_F(SystemServiceTest, FailedInstallLeavesNoUnit) {
  // An account that does not exist, or that is no plain user name.
  EXPECT_EQ(Run({"-i", "-l", "no-such-account-here"}), 0u);
  EXPECT_EQ(TakeConsole(), "Unable to install Test Service - There is no account named \"no-such-account-here\".\n");
  EXPECT_EQ(Run({"-i", "-l", "root\nExecStartPre=/bin/false"}), 0u);
  EXPECT_FALSE(std::filesystem::exists(UnitPath()));
  EXPECT_TRUE(systemctl_.calls.empty());
  TakeConsole();

  // systemd refusing the unit: it is removed again.
  systemctl_.statuses["enable"] = 1;
  EXPECT_EQ(Run({"-i"}), 0u);
  EXPECT_FALSE(std::filesystem::exists(UnitPath()));
  EXPECT_EQ(systemctl_.calls, (Calls{{"daemon-reload"}, {"enable", "TestService.service"}, {"daemon-reload"}}));
  EXPECT_EQ(TakeConsole(), "Unable to install Test Service - systemctl enable ended with status 1\n");
}

TEST_F(SystemServiceTest, UninstallStopsDisablesAndRemovesTheUnit) {
  ASSERT_EQ(Run({"-i"}), 1u);
  systemctl_.calls.clear();
  TakeConsole();

  // The last action switch wins.
  EXPECT_EQ(Run({"-i", "-u"}), 1u);
  EXPECT_FALSE(std::filesystem::exists(UnitPath()));
  EXPECT_EQ(systemctl_.calls,
            (Calls{{"stop", "TestService.service"}, {"disable", "TestService.service"}, {"daemon-reload"}}));
  EXPECT_EQ(TakeConsole(), "Stopping Test Service.\nTest Service stopped.\nTest Service removed.\n");

  // Nothing to remove.
  systemctl_.calls.clear();
  EXPECT_EQ(Run({"-u"}), 0u);
  EXPECT_TRUE(systemctl_.calls.empty());
  EXPECT_EQ(TakeConsole(),
            "Unable to remove Test Service - " + UnitPath().string() + ": No such file or directory\n");
}

TEST_F(SystemServiceTest, UninstallRemovesAServiceThatWouldNotStop) {
  ASSERT_EQ(Run({"-i"}), 1u);
  systemctl_.calls.clear();
  TakeConsole();
  systemctl_.statuses["stop"] = 5;
  EXPECT_EQ(Run({"-u"}), 1u);
  EXPECT_FALSE(std::filesystem::exists(UnitPath()));
  EXPECT_EQ(TakeConsole(), "Stopping Test Service.\nTest Service failed to stop.\nTest Service removed.\n");

  // A refused disable keeps the unit, so removing can be tried again.
  ASSERT_EQ(Run({"-i"}), 1u);
  TakeConsole();
  systemctl_.statuses["disable"] = 1;
  EXPECT_EQ(Run({"-u"}), 0u);
  EXPECT_TRUE(std::filesystem::exists(UnitPath()));
}

TEST_F(SystemServiceTest, StartAndStopRunSystemctlAndReportTheOutcome) {
  struct Case {
    const char* argument;
    int status;
    unsigned result;
    std::vector<std::string> call;
    std::string console;
  } cases[] = {
      {"-s", 0, 1, {"start", "TestService.service"}, "Starting up Test Service.\nTest Service started.\n"},
      {"-s", 1, 0, {"start", "TestService.service"},
       "Starting up Test Service.\nTest Service failed to start: systemctl start ended with status 1\n"},
      {"-e", 0, 1, {"stop", "TestService.service"}, "Stopping Test Service.\nTest Service stopped.\n"},
      {"-e", 5, 0, {"stop", "TestService.service"}, "Stopping Test Service.\nTest Service failed to stop.\n"},
  };
  for (const auto& c : cases) {
    systemctl_.calls.clear();
    systemctl_.statuses = {{c.call[0], c.status}};
    EXPECT_EQ(Run({c.argument}), c.result) << c.argument << " " << c.status;
    EXPECT_EQ(systemctl_.calls, Calls{c.call}) << c.argument << " " << c.status;
    EXPECT_EQ(TakeConsole(), c.console);
  }
}

TEST_F(SystemServiceTest, WithoutSystemctlEveryManagementActionSaysSo) {
  systemctl_.available = false;
  for (const auto& [argument, verb] : {std::pair{"-i", "install"}, {"-u", "remove"}, {"-s", "start"}, {"-e", "stop"}}) {
    EXPECT_EQ(Run({argument}), 0u) << argument;
    EXPECT_EQ(TakeConsole(), std::string("Cannot ") + verb +
                                 " Test Service: systemctl was not found, so systemd does not manage the services "
                                 "of this system.\n");
  }
  EXPECT_TRUE(systemctl_.calls.empty());
  EXPECT_FALSE(std::filesystem::exists(UnitPath()));
}

TEST_F(SystemServiceTest, RefusedCommandLinesDoNothing) {
  EXPECT_EQ(Run({"-i", "-l", "nobody", "-p", "secret"}), 0u);
  EXPECT_EQ(TakeConsole(),
            "A password on the command line is refused: the service runs under its account without one.\n");
  EXPECT_EQ(Run({"-i", "-l"}), 0u);
  EXPECT_EQ(TakeConsole(), "The switch -l needs a value after it.\n");
  EXPECT_EQ(body_.runCalls, 0);
  EXPECT_TRUE(systemctl_.calls.empty());
  EXPECT_FALSE(std::filesystem::exists(UnitPath()));
}

}  // namespace
