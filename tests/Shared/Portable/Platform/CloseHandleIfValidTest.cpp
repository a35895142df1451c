#include "Shared/Portable/Platform/CloseHandleIfValid.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

TEST(CloseHandleIfValid, ClosesOpenDescriptorsAndIgnoresTheRest) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  CloseHandleIfValid(ends[0]);
  CloseHandleIfValid(ends[1]);
  EXPECT_EQ(fcntl(ends[0], F_GETFD), -1);
  EXPECT_EQ(fcntl(ends[1], F_GETFD), -1);
  // Neither a missing nor an already closed descriptor is an error.
  CloseHandleIfValid(-1);
}

}  // namespace
