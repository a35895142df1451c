#include "Shared/Portable/Numbers/ByteSize.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string_view>

namespace {

TEST(ByteSize, LeadingDigitsTimesTheUnit) {
  struct Case {
    std::string_view text;
    std::uint64_t bytes;
  } cases[] = {
      {"5 MB", 5242880},
      {"1.5MB", 1048576},  // the digits stop at the point
      {"10kb", 10},        // only upper-case units count
      {"12", 12},
      {"KB", 0},
      {"3B", 3},
      {"", 0},
      {" 5KB", 0},
      {"7 KB", 7168},
      {"2GB", 2147483648u},
      {"1TB", 1099511627776u},
      {"99999999999999999999999TB", std::numeric_limits<std::uint64_t>::max()},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseByteSize(UTF8Ref(c.text)), c.bytes) << c.text;
}

}  // namespace
