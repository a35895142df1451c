#include "Shared/Portable/Platform/ThreadName.h"

#include "Shared/Portable/Platform/Thread.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <string>
#include <thread>

namespace {

std::string DisplayName() { return CurrentThreadDisplayName().Ref().ToStdString(); }

std::string KernelName() {
  char name[16] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  return name;
}

// Each case runs on a fresh thread, so names never leak between cases.
template <class F>
void OnNewThread(F body) {
  std::thread thread(body);
  thread.join();
}

TEST(ThreadName, UnnamedThreadShowsItsIdentifierAlone) {
  OnNewThread([] { EXPECT_EQ(DisplayName(), std::to_string(CurrentThreadId())); });
}

TEST(ThreadName, NamedThreadShowsNameAndIdentifier) {
  OnNewThread([] {
    const std::string id = std::to_string(CurrentThreadId());
    SetCurrentThreadName("Logging");
    EXPECT_EQ(DisplayName(), "Logging (" + id + ")");
    EXPECT_EQ(KernelName(), "Logging");
    SetCurrentThreadName("PeriodicTasks");
    EXPECT_EQ(DisplayName(), "PeriodicTasks (" + id + ")") << "the second name replaces the first";
  });
}

TEST(ThreadName, KernelCopyIsCutAtFifteenBytesOnACharacterBoundary) {
  const struct {
    const char* name;
    const char* kernelName;
  } cases[] = {
      {"DatabasePropagator", "DatabasePropaga"},
      {"LDAPGroupMembershipRefresher", "LDAPGroupMember"},
      {"FifteenBytesAbc", "FifteenBytesAbc"},
      // "é" takes two bytes; the second would be the 16th.
      {"Fourteen bytes\xC3\xA9", "Fourteen bytes"},
  };
  for (const auto& c : cases) {
    OnNewThread([&] {
      SetCurrentThreadName(std::string_view(c.name));
      EXPECT_EQ(KernelName(), c.kernelName);
      EXPECT_EQ(DisplayName(), std::string(c.name) + " (" + std::to_string(CurrentThreadId()) + ")");
    });
  }
}

TEST(ThreadName, IdentifiersDifferBetweenThreads) {
  std::uint32_t other = 0;
  OnNewThread([&] { other = CurrentThreadId(); });
  EXPECT_NE(other, CurrentThreadId());
}

}  // namespace
