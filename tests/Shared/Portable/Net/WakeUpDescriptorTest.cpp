#include "Shared/Portable/Net/WakeUpDescriptor.h"

#include "Shared/Portable/Net/SocketSet.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <thread>

namespace {

TEST(WakeUpDescriptorTest, NotificationsCoalesceUntilDrained) {
  WakeUpDescriptor wakeUp;
  EXPECT_NE(::fcntl(wakeUp.Descriptor(), F_GETFD) & FD_CLOEXEC, 0);
  EXPECT_FALSE(WaitReadable(wakeUp.Descriptor(), 0));
  EXPECT_FALSE(wakeUp.Drain());

  wakeUp.Notify();
  wakeUp.Notify();
  EXPECT_TRUE(WaitReadable(wakeUp.Descriptor(), 0));
  EXPECT_TRUE(wakeUp.Drain());
  EXPECT_FALSE(WaitReadable(wakeUp.Descriptor(), 0));
  EXPECT_FALSE(wakeUp.Drain());

  // Another thread's notification ends a wait without limit.
  std::thread notifier([&wakeUp] { wakeUp.Notify(); });
  EXPECT_TRUE(WaitReadable(wakeUp.Descriptor(), -1));
  notifier.join();
  EXPECT_TRUE(wakeUp.Drain());
}

}  // namespace
