// Points the machine hive (ORV_REGISTRY) and the user's hive (HOME) of the
// process into a fresh directory for one test, and puts both back afterwards.
#pragma once

#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Support/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <string>

class TemporaryHives : public ::testing::Test {
protected:
  std::string MachineHive() const { return directory_.Join("machine/registry.db"); }
  std::string UserHive() const { return directory_.Join("home/.hestral/registry.db"); }

  TemporaryDirectory directory_;

private:
  ScopedEnvironmentVariable machine_{"ORV_REGISTRY", directory_.Join("machine/registry.db")};
  ScopedEnvironmentVariable home_{"HOME", directory_.Join("home")};
};
