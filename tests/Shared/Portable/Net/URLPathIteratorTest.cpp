#include "Shared/Portable/Net/URLPathIterator.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> Segments(std::string_view path) {
  std::vector<std::string> segments;
  for (URLPathIterator it(path); !it.AtEnd(); it.Next()) segments.push_back(it.Current().Segment().ToStdString());
  return segments;
}

TEST(URLPathIterator, SkipsOneLeadingSlashAndKeepsEmptySegments) {
  using S = std::vector<std::string>;
  EXPECT_EQ(Segments("/a/b;p"), (S{"a", "b;p"}));
  EXPECT_EQ(Segments("a/"), (S{"a", ""}));
  EXPECT_EQ(Segments("//a"), (S{"", "a"}));
  EXPECT_EQ(Segments("a//b"), (S{"a", "", "b"}));
  EXPECT_EQ(Segments("/"), S{});
  EXPECT_EQ(Segments(""), S{});
}

TEST(URLPathIterator, SplitsNameFromParameters) {
  const URLPathComponent c = SplitURLPathSegment(std::string_view("b;p;q"));
  EXPECT_EQ(c.Name().View(), "b");
  EXPECT_EQ(c.Parameters().View(), ";p;q");
  EXPECT_EQ(SplitURLPathSegment(std::string_view("b?x")).Parameters().View(), "?x");
  EXPECT_EQ(SplitURLPathSegment(std::string_view("b")).Parameters().View(), "");
}

TEST(URLPathIterator, GettersCountFromZeroAndRaisePastTheEnd) {
  const std::string_view path = "/a/b";
  EXPECT_EQ(GetFirstURLPathComponent(path).Name().View(), "a");
  EXPECT_EQ(GetURLPathComponent(1, path).Name().View(), "b");
  EXPECT_THROW(GetURLPathComponent(2, path), NoSuchURLPathComponent);
  EXPECT_TRUE(HasURLPathComponent(1, path));
  EXPECT_FALSE(HasURLPathComponent(2, path));
  EXPECT_EQ(GetLastURLPathComponent(path).Name().View(), "b");
  EXPECT_EQ(GetLastURLPathComponent(std::string_view("/a/")).Segment().View(), "");
  EXPECT_EQ(GetLastURLPathComponent(std::string_view("a")).Segment().View(), "a");
  EXPECT_THROW(GetFirstURLPathComponent(std::string_view("/")), NoSuchURLPathComponent);
  EXPECT_THROW(GetLastURLPathComponent(std::string_view("")), NoSuchURLPathComponent);
}

TEST(URLPathIterator, IteratorsAreEqualOnTheSameSegmentOrBothAtTheEnd) {
  const std::string_view path = "/a/b";
  URLPathIterator first(path);
  URLPathIterator last = URLPathIterator::FromEnd(path);
  EXPECT_FALSE(first.Equals(last));
  first.Next();
  EXPECT_TRUE(first.Equals(last));
  first.Next();
  last.Next();
  EXPECT_TRUE(first.AtEnd());
  EXPECT_TRUE(first.Equals(last));
}

TEST(URLPathIterator, ComponentsCompareNamesDecodedAndParametersExactly) {
  const auto component = [](std::string_view s) { return SplitURLPathSegment(s); };
  EXPECT_TRUE(component("%7Euser;p").Equals(component("~user;p")));
  EXPECT_FALSE(component("a;x").Equals(component("a;%78")));
  EXPECT_FALSE(component("A").Equals(component("a")));
}

}  // namespace
