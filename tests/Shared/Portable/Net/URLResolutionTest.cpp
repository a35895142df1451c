#include "Shared/Portable/Net/URLResolution.h"

#include "Shared/Portable/Net/URLInfo.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

struct ResolutionCase {
  std::string_view reference, expected;
};

// The reference resolution examples of RFC 3986, section 5.4.
const ResolutionCase RFCCases[] = {
    // Normal examples
    {"g:h", "g:h"},
    {"g", "http://a/b/c/g"},
    {"./g", "http://a/b/c/g"},
    {"g/", "http://a/b/c/g/"},
    {"/g", "http://a/g"},
    {"//g", "http://g"},
    {"?y", "http://a/b/c/d;p?y"},
    {"g?y", "http://a/b/c/g?y"},
    {"#s", "http://a/b/c/d;p?q#s"},
    {"g#s", "http://a/b/c/g#s"},
    {"g?y#s", "http://a/b/c/g?y#s"},
    {";x", "http://a/b/c/;x"},
    {"g;x", "http://a/b/c/g;x"},
    {"g;x?y#s", "http://a/b/c/g;x?y#s"},
    {"", "http://a/b/c/d;p?q"},
    {".", "http://a/b/c/"},
    {"./", "http://a/b/c/"},
    {"..", "http://a/b/"},
    {"../", "http://a/b/"},
    {"../g", "http://a/b/g"},
    {"../..", "http://a/"},
    {"../../", "http://a/"},
    {"../../g", "http://a/g"},
    // Abnormal examples
    {"../../../g", "http://a/g"},
    {"../../../../g", "http://a/g"},
    {"/./g", "http://a/g"},
    {"/../g", "http://a/g"},
    {"g.", "http://a/b/c/g."},
    {".g", "http://a/b/c/.g"},
    {"g..", "http://a/b/c/g.."},
    {"..g", "http://a/b/c/..g"},
    {"./../g", "http://a/b/g"},
    {"./g/.", "http://a/b/c/g/"},
    {"g/./h", "http://a/b/c/g/h"},
    {"g/../h", "http://a/b/c/h"},
    {"g;x=1/./y", "http://a/b/c/g;x=1/y"},
    {"g;x=1/../y", "http://a/b/c/y"},
    {"g?y/./x", "http://a/b/c/g?y/./x"},
    {"g?y/../x", "http://a/b/c/g?y/../x"},
    {"g#s/./x", "http://a/b/c/g#s/./x"},
    {"g#s/../x", "http://a/b/c/g#s/../x"},
    {"http:g", "http:g"},
};

TEST(URLResolution, FollowsTheRFCExamples) {
  for (const auto& c : RFCCases)
    EXPECT_EQ(ResolveURL(c.reference, "http://a/b/c/d;p?q").View(), c.expected) << c.reference;
}

TEST(URLResolution, ResolvesAgainstABaseWithAQuery) {
  const ResolutionCase cases[] = {
      {"c", "x://h/a/c"}, {"", "x://h/a/b?q"},  {"?y", "x://h/a/b?y"}, {"#f", "x://h/a/b?q#f"},    {"../c", "x://h/c"},
      {"/c", "x://h/c"},  {"//g/c", "x://g/c"}, {"y:z", "y:z"},        {"//u@g:81", "x://u@g:81"},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveURL(c.reference, "x://h/a/b?q").View(), c.expected) << c.reference;
}

TEST(URLResolution, MergesWithBasesWithoutAPath) {
  EXPECT_EQ(ResolveURL("c", "x://h").View(), "x://h/c");
  EXPECT_EQ(ResolveURL("c", "x://h?q").View(), "x://h/c");
  EXPECT_EQ(ResolveURL("c", "a/b").View(), "a/c");
  EXPECT_EQ(ResolveURL("c", "b").View(), "c");
  EXPECT_EQ(ResolveURL("", "x://h#f").View(), "x://h");
}

TEST(URLResolution, ResolvesOneNameAsASegment) {
  const URLInfo base(std::string_view("x://h/a/b"));
  EXPECT_EQ(base.ResolveSegment("c d").View(), "x://h/a/c%20d");
  EXPECT_EQ(base.ResolveSegment("..").View(), "x://h/");
  EXPECT_EQ(base.ResolveSegment("a:b").View(), "x://h/a/a%3ab");
  EXPECT_EQ(base.ResolveSegment("q?#").View(), "x://h/a/q%3f%23");
  EXPECT_EQ(ResolveURLSegment("x://h/a/", "f").View(), "x://h/a/f");
  EXPECT_EQ(MakeSegmentURL("a:b").View(), "a%3ab");
}

}  // namespace
