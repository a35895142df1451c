#include "Shared/Portable/Ascii/IntegerSet.h"

#include <gtest/gtest.h>

namespace {

TEST(IntegerSet, ZeroIsNeverStored) {
  EXPECT_EQ(MakeIntegerSet(0), IntegerSet{});
  EXPECT_EQ(MakeIntegerSet(-4), IntegerSet{-4});
  EXPECT_EQ(MakeIntegerSet2(0, 5), IntegerSet{5});
  EXPECT_EQ(MakeIntegerSet2(672, 64), (IntegerSet{64, 672}));
  EXPECT_EQ(MakeIntegerSet2(7, 7), IntegerSet{7});
  EXPECT_EQ(MakeIntegerSet2(0, 0), IntegerSet{});

  IntegerSet set = MakeIntegerSet(3);
  InsertInteger(set, 0);
  InsertInteger(set, 1);
  EXPECT_EQ(set, (IntegerSet{1, 3}));
}

TEST(IntegerSet, CombineWithAnotherSet) {
  IntegerSet set{1, 2, 3};
  InsertIntegers(set, IntegerSet{3, 4});
  EXPECT_EQ(set, (IntegerSet{1, 2, 3, 4}));
  RetainIntegers(set, IntegerSet{2, 4, 9});
  EXPECT_EQ(set, (IntegerSet{2, 4}));
  EXPECT_EQ(set.erase(2), 1u);
  EXPECT_EQ(set.erase(2), 0u);
  RetainIntegers(set, IntegerSet{});
  EXPECT_TRUE(set.empty());
}

}  // namespace
