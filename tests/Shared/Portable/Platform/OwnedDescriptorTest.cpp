#include "Shared/Portable/Platform/OwnedDescriptor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

TEST(OwnedDescriptor, CloseReportsTheOutcomeAndLeavesNoneHeld) {
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  OwnedDescriptor readEnd(ends[0]);
  OwnedDescriptor writeEnd(ends[1]);

  EXPECT_TRUE(writeEnd.Close());
  EXPECT_FALSE(writeEnd.IsOpen());
  EXPECT_EQ(::fcntl(ends[1], F_GETFD), -1);  // really closed, not just forgotten
  EXPECT_EQ(errno, EBADF);

  errno = 0;
  EXPECT_FALSE(writeEnd.Close());  // nothing left to close
  EXPECT_EQ(errno, EBADF);
  EXPECT_TRUE(readEnd.IsOpen());
}

}  // namespace
