#include "RootServer/FunctionInvocation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

std::atomic<int> released{0};

// Counts its release, as a registration undoes itself.
struct CountRelease {
  void operator()(std::string* text) const {
    ++released;
    delete text;
  }
};
using Counted = std::unique_ptr<std::string, CountRelease>;

TEST(FunctionInvocationTest, RunsOnItsOwnThreadAndReleasesTheResultWhenItGoes) {
  released = 0;
  const std::thread::id caller = std::this_thread::get_id();
  std::thread::id ranOn;
  {
    FunctionInvocation<Counted, std::string> invocation([&](const std::string& argument) {
      ranOn = std::this_thread::get_id();
      return Counted(new std::string(argument + "!"));
    });
    invocation.Start("calyth");
    invocation.Wait();
    ASSERT_NE(invocation.ResultAfterWait(), nullptr);
    EXPECT_EQ(**invocation.ResultAfterWait(), "calyth!");
    EXPECT_NE(ranOn, caller);
    EXPECT_EQ(released, 0);
    invocation.Start("again");  // the earlier result is released first
    invocation.Wait();
    EXPECT_EQ(**invocation.ResultAfterWait(), "again!");
    EXPECT_EQ(released, 1);
  }
  EXPECT_EQ(released, 2);
}

TEST(FunctionInvocationTest, AFunctionThatThrowsLeavesNoResult) {
  FunctionInvocation<int, int> invocation([](const int&) -> int { throw std::runtime_error("failed"); });
  invocation.Start(1);
  invocation.Wait();
  EXPECT_EQ(invocation.ResultAfterWait(), nullptr);
}

}  // namespace
