#include "Shared/Portable/Numbers/UnsignedOverflow.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr std::uint32_t kMax32 = 0xFFFFFFFFu;
constexpr std::uint64_t kMax64 = 0xFFFFFFFFFFFFFFFFu;

TEST(UnsignedOverflow, ExactResultsFitAndWrappingOnesDoNot) {
  EXPECT_TRUE(CanAddUnsigned32(kMax32, 0));
  EXPECT_TRUE(CanAddUnsigned32(kMax32 - 1, 1));
  EXPECT_FALSE(CanAddUnsigned32(kMax32, 1));
  EXPECT_FALSE(CanAddUnsigned32(0x80000000u, 0x80000000u));
  EXPECT_TRUE(CanAddUnsigned64(kMax64 - 5, 5));
  EXPECT_FALSE(CanAddUnsigned64(kMax64 - 5, 6));

  EXPECT_TRUE(CanMultiplyUnsigned32(0, kMax32));
  EXPECT_TRUE(CanMultiplyUnsigned32(kMax32, 0));
  EXPECT_FALSE(CanMultiplyUnsigned32(65536, 65536));
  EXPECT_TRUE(CanMultiplyUnsigned32(65535, 65537));  // exactly 2^32 - 1
  EXPECT_TRUE(CanMultiplyUnsigned64(0, kMax64));
  EXPECT_TRUE(CanMultiplyUnsigned64(4294967295u, 4294967297u));  // exactly 2^64 - 1
  EXPECT_FALSE(CanMultiplyUnsigned64(4294967296u, 4294967296u));

  EXPECT_TRUE(IsAllOnes32(kMax32));
  EXPECT_FALSE(IsAllOnes32(kMax32 - 1));
}

}  // namespace
