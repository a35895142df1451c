#include "Shared/Portable/Service/CNTService.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Answers "is-active" with a set status and records the command lines.
class QueriedSystemctl : public SystemctlRunner {
public:
  bool IsAvailable() override { return available; }
  int Run(const std::vector<std::string>& arguments) override {
    calls.push_back(arguments);
    return status;
  }

  bool available = true;
  int status = 0;
  std::vector<std::vector<std::string>> calls;
};

class IdleService : public CNTService {
public:
  using CNTService::CNTService;
  void Run() override {}
  void Stop() override {}
};

TEST(CNTService, IsRunningAsksWhetherTheUnitIsActive) {
  QueriedSystemctl systemctl;
  std::ostringstream console;
  const ServiceHost host{"/nonexistent", "", systemctl, console, false};
  IdleService service("Kormant", "", host);
  EXPECT_EQ(service.DisplayName().ToStdString(), "Kormant");

  struct Case {
    int status;
    bool running;
  } cases[] = {{0, true}, {3, false}, {4, false}};
  for (const auto& c : cases) {
    systemctl.status = c.status;
    bool running = !c.running;
    EXPECT_EQ(service.IsRunning(running), 1u);
    EXPECT_EQ(running, c.running) << c.status;
  }
  EXPECT_EQ(systemctl.calls.back(), (std::vector<std::string>{"is-active", "--quiet", "Kormant.service"}));
  EXPECT_EQ(console.str(), "");

  systemctl.available = false;
  bool running = true;
  EXPECT_EQ(service.IsRunning(running), 0u);
  EXPECT_NE(console.str().find("systemctl was not found"), std::string::npos);
}

}  // namespace
