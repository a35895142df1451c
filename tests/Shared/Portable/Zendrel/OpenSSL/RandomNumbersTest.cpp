#include "Shared/Portable/Zendrel/OpenSSL/RandomNumbers.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>

namespace {

class RandomNumbersTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }
};

TEST_F(RandomNumbersTest, BoundedDrawsStayInRange) {
  for (int i = 0; i < 200; ++i) EXPECT_EQ(RandomBelowOrEqual(0), 0U);
  std::set<std::uint64_t> seen;
  for (int i = 0; i < 400; ++i) {
    const std::uint64_t value = RandomBelowOrEqual(3);
    EXPECT_LE(value, 3U);
    seen.insert(value);
  }
  EXPECT_EQ(seen.size(), 4U);  // each of four values missing from 400 draws: odds of 1 in 10^49
  EXPECT_LE(RandomBelowOrEqual(std::numeric_limits<std::uint64_t>::max() - 1),
            std::numeric_limits<std::uint64_t>::max() - 1);
  EXPECT_THROW(RandomBelowOrEqual(std::numeric_limits<std::uint64_t>::max()), RequirementFailure);
}

TEST_F(RandomNumbersTest, FillsWhatIsAskedFor) {
  EXPECT_TRUE(RandomBytes(0).empty());
  const auto bytes = RandomBytes(64);
  ASSERT_EQ(bytes.size(), 64U);
  EXPECT_NE(bytes, RandomBytes(64));
  EXPECT_NE(RandomUInt32() ^ RandomUInt32() ^ RandomSerialNumber(), RandomUInt32() ^ RandomUInt32() ^ RandomSerialNumber());
}

}  // namespace
