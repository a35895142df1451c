#include "Shared/Portable/Auth/Owned.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

std::vector<int> disposed;

struct RecordDisposal {
  void operator()(int value) const noexcept { disposed.push_back(value); }
};

using OwnedNumber = Owned<int, RecordDisposal>;

TEST(Owned, DisposesOnceWhenTheLastHolderGoes) {
  disposed.clear();
  {
    OwnedNumber first(1);
    OwnedNumber second(std::move(first));
    EXPECT_FALSE(first.Holds());
    ASSERT_TRUE(second.Holds());
    EXPECT_EQ(second.Get(), 1);
    EXPECT_TRUE(disposed.empty());

    // Taking over another value ends the one held before.
    OwnedNumber third(2);
    third = std::move(second);
    EXPECT_EQ(disposed, std::vector<int>{2});
    EXPECT_EQ(third.Get(), 1);
  }
  EXPECT_EQ(disposed, (std::vector<int>{2, 1}));
}

}  // namespace
