#include "Shared/Portable/Net/URLPathEditing.h"

#include "Shared/Portable/Net/URLPathIterator.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(URLPathEditing, ParentPathDropsTheLastSegment) {
  const struct {
    std::string_view path, parent;
  } cases[] = {{"a/b/c", "a/b"}, {"/a/b/", "a/b"}, {"a", "a"}, {"", ""}, {"/", ""}, {"/a/b;p/c", "a/b;p"}};
  for (const auto& c : cases) EXPECT_EQ(ParentURLPath(c.path).View(), c.parent) << c.path;
  EXPECT_EQ(ParentURL("x://h/a/b?q#f").View(), "x://h/a?q#f");
  EXPECT_EQ(ParentURL("x://h").View(), "x://h");
}

TEST(URLPathEditing, CanonicalPathReEncodesEverySegmentName) {
  EXPECT_EQ(CanonicalizeURLPath("x://h/a%7e;p/b c").View(), "x://h/a~/b%20c");
  EXPECT_EQ(CanonicalizeURLPath("x://h/%41%2F!/x?q=%7e").View(), "x://h/A%2f%21/x?q=%7e");
  EXPECT_EQ(CanonicalizeURLPath("x://h").View(), "x://h");
}

TEST(URLPathEditing, SwitchesToHTTPSOnlyWhenAsked) {
  EXPECT_EQ(WithHTTPSScheme("http://h/p", true).View(), "https://h/p");
  EXPECT_EQ(WithHTTPSScheme("//h/p", true).View(), "https://h/p");
  EXPECT_EQ(WithHTTPSScheme("http://h/./p", false).View(), "http://h/./p");
  EXPECT_EQ(WithHTTPSScheme("no scheme", false).View(), "no scheme");
}

TEST(URLPathEditing, ReplacesPathComponents) {
  const std::string_view target = "old";
  const URLPathComponent component = SplitURLPathSegment(target);
  EXPECT_EQ(ReplaceURLPathComponent("x://h/old/a/%6fld?q", component, "n").View(), "x://h/n/a/n?q");
  EXPECT_EQ(URLPathWithComponentReplaced("x://h/old/a", component, "n w").View(), "n%20w/a");
}

}  // namespace
