// Runs a scenario in a child process of its own, for state that a process
// sets once and never undoes (the binding of the cryptographic library, the
// once-only log lines). The scenario returns what went wrong, empty when
// nothing did.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

inline void InFreshProcess(const std::function<std::string()>& scenario) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const std::string failure = scenario();
        std::fputs(failure.c_str(), stderr);
        std::_Exit(failure.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}
