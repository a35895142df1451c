#include "Shared/Portable/MIME/ManyVersion.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(ManyVersionTest, TrailingZerosCountForNothing) {
  EXPECT_EQ(ManyVersion({1, 2}), ManyVersion({1, 2, 0, 0}));
  EXPECT_EQ(ManyVersion(), ManyVersion({0, 0}));
  EXPECT_FALSE(ManyVersion({1, 2}) == ManyVersion({1, 2, 1}));
  EXPECT_FALSE(ManyVersion({0, 2}) == ManyVersion({2}));
  EXPECT_TRUE(ManyVersion({0, 0}).IsZero());
  EXPECT_FALSE(ManyVersion({0, 1}).IsZero());
}

TEST(ManyVersionTest, Text) {
  EXPECT_EQ(ManyVersion({1, 0, 4294967295u, 0}).ToText().View(), "1,0,4294967295");
  EXPECT_EQ(ManyVersion({0, 0}).ToText().View(), "");
  ManyVersion version;
  version.SetCounter(3, 7);
  EXPECT_EQ(version.ToText().View(), "0,0,0,7");
  EXPECT_EQ(version.Counter(200), 0u);
  EXPECT_NO_THROW(version.SetCounter(127, 1));
  EXPECT_THROW(version.SetCounter(128, 1), std::out_of_range);
}

}  // namespace
