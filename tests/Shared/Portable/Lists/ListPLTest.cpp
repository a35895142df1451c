#include "Shared/Portable/Lists/ListPL.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<int> Walk(ListPL<int>& list) {
  std::vector<int> items;
  for (list.Reset(); !list.AtEnd();) items.push_back(list.Next());
  return items;
}

TEST(ListPL, CursorWalksTheItemsInOrderAndCanStartAgain) {
  ListPL<int> list;
  list.Reset();
  EXPECT_TRUE(list.AtEnd());
  for (int i = 1; i <= 3; ++i) list.Append(i);
  EXPECT_EQ(Walk(list), (std::vector<int>{1, 2, 3}));
  list.Append(4);
  EXPECT_EQ(Walk(list), (std::vector<int>{1, 2, 3, 4}));

  list.Reset();
  list.Next() = 10;  // items are reached in place
  EXPECT_EQ(Walk(list).front(), 10);
}

TEST(ListPL, SteppingPastTheEndRaises) {
  ListPL<std::string> list;
  list.Append("only");
  list.Reset();
  EXPECT_EQ(list.Next(), "only");
  try {
    list.Next();
    FAIL() << "no exception";
  } catch (const NoMoreItemsException& e) {
    EXPECT_STREQ(e.what(), "A ListPL iterator walked off the end of the list.");
  }

  ListPL<std::string> empty;
  empty.Reset();
  EXPECT_THROW(empty.Next(), NoMoreItemsException);
}

TEST(ListPL, ALongListIsDestroyedWithoutDeepRecursion) {
  auto list = std::make_unique<ListPL<int>>();
  for (int i = 0; i < 1'000'000; ++i) list->Append(i);
  list.reset();
  SUCCEED();
}

}  // namespace
