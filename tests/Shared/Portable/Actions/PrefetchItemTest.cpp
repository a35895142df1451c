#include "Shared/Portable/Actions/PrefetchItem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

namespace {

struct SizeCase {
  const char* argument;
  const char* sizeText;
  bool hasNumber;
  std::uint64_t number;
};

TEST(PrefetchItem, SizeArgumentsAreNormalised) {
  const SizeCase cases[] = {
      {"SIZE: 1024 ", "1024", true, 1024},
      {"size:null", "", false, 0},
      {" 77 ", "77", true, 77},
      {"size:abc", "abc", false, 0},
      {"", "", false, 0},
  };
  for (const auto& c : cases) {
    const PrefetchItem item(UTF8Ref("http://x/a"), UTF8Ref(std::string_view(c.argument)), UTF8Ref(""), UTF8Ref(""), false, false,
                            false, 0);
    EXPECT_EQ(item.sizeText, c.sizeText) << c.argument;
    std::uint64_t number = 0;
    EXPECT_EQ(item.GetSize(number), c.hasNumber) << c.argument;
    if (c.hasNumber) {
      EXPECT_EQ(number, c.number) << c.argument;
    }
  }
}

struct HashCase {
  const char* argument;
  const char* algorithm;
  const char* value;
};

TEST(PrefetchItem, HashArgumentsAreSplitAndLowerCased) {
  const HashCase cases[] = {
      {"SHA256:ABCD", "sha256", "abcd"},
      {"sha1:null", "sha1", ""},
      {"sha1:a:b", "", ""},
      {"sha1:", "", ""},
      {"nocolon", "", ""},
  };
  for (const auto& c : cases) {
    const PrefetchItem item(UTF8Ref("u"), UTF8Ref(""), UTF8Ref(std::string_view(c.argument)), UTF8Ref(""), false, false, false, 0);
    EXPECT_EQ(item.hashAlgorithm, c.algorithm) << c.argument;
    EXPECT_EQ(item.hashValue, c.value) << c.argument;
  }
}

TEST(PrefetchItem, NameFallsBackToTheLastComponentOfTheURL) {
  const PrefetchItem unnamed(UTF8Ref("  http://host/dir/setup.exe "), UTF8Ref(""), UTF8Ref(""), UTF8Ref(""), false,
                             false, false, 0);
  EXPECT_EQ(unnamed.url, "http://host/dir/setup.exe");
  EXPECT_EQ(unnamed.GetName(), "setup.exe");
  const PrefetchItem backslash(UTF8Ref("c:\\a\\b.bin"), UTF8Ref(""), UTF8Ref(""), UTF8Ref(""), false, false, false,
                               0);
  EXPECT_EQ(backslash.GetName(), "b.bin");
  const PrefetchItem named(UTF8Ref("http://host/x"), UTF8Ref(""), UTF8Ref(""), UTF8Ref("given"), false, false,
                           false, 0);
  EXPECT_EQ(named.GetName(), "given");
}

TEST(PrefetchItemList, NumbersOnlyNumberedItemsAndKeepsItemsInPlace) {
  PrefetchItemList list;
  list.AddNumberedItem(UTF8Ref("u1"), UTF8Ref(""), UTF8Ref(""), UTF8Ref(""), true, false);
  const PrefetchItem* first = &list.GetItem(0);
  list.AddItem(UTF8Ref("u2"), UTF8Ref(""), UTF8Ref(""), UTF8Ref(""), false, true);
  for (int i = 0; i < 100; ++i) list.AddNumberedItem(UTF8Ref("n"), UTF8Ref(""), UTF8Ref(""), UTF8Ref(""), false, false);
  EXPECT_EQ(first, &list.GetItem(0)) << "items never move";
  EXPECT_EQ(list.GetItem(0).index, 1u);
  EXPECT_TRUE(list.GetItem(0).flag1);
  EXPECT_FALSE(list.GetItem(1).numbered);
  EXPECT_EQ(list.GetItem(1).index, 0u);
  EXPECT_EQ(list.GetItem(2).index, 2u);
  EXPECT_EQ(list.Count(), 102u);
  EXPECT_EQ(list.NumberedCount(), 101u);
  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
  list.AddNumberedItem(UTF8Ref("again"), UTF8Ref(""), UTF8Ref(""), UTF8Ref(""), false, false);
  EXPECT_EQ(list.GetItem(0).index, 1u);
}

TEST(PrefetchItem, IsAllowedTrimsAndComparesExactly) {
  const std::set<std::string> words{"prefetch", "add prefetch item"};
  EXPECT_TRUE(IsAllowed(nullptr, UTF8Ref("anything")));
  EXPECT_TRUE(IsAllowed(&words, UTF8Ref("  prefetch \t")));
  EXPECT_FALSE(IsAllowed(&words, UTF8Ref("Prefetch")));
  EXPECT_FALSE(IsAllowed(&words, UTF8Ref("pre")));
}

}  // namespace
