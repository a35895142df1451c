#include "Shared/Portable/Net/URLPathFunctions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(URLPathFunctionsTest, StripsAndTestsLeadingSlashes) {
  EXPECT_EQ(StripLeadingSlash(UTF8Ref("/a/b")).ToStdString(), "a/b");
  EXPECT_EQ(StripLeadingSlash(UTF8Ref("//a")).ToStdString(), "/a");
  EXPECT_EQ(StripLeadingSlash(UTF8Ref("a")).ToStdString(), "a");
  EXPECT_TRUE(IsAbsolutePath(UTF8Ref("/")));
  EXPECT_FALSE(IsAbsolutePath(UTF8Ref("")));
  EXPECT_FALSE(IsAbsolutePath(UTF8Ref("a/")));
}

TEST(URLPathFunctionsTest, ComparesPathsBySegment) {
  struct Case {
    const char* a;
    const char* b;
    bool equivalent;
  };
  const Case cases[] = {
      {"/a/b", "/a/b", true},  {"/a/%62", "/a/b", true}, {"a/b", "/a/b", false},
      {"/a/b", "/a/b/c", false}, {"/a;x/b", "/a;y/b", false}, {"/a/B", "/a/b", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PathsEquivalent(UTF8Ref(std::string_view(c.a)), UTF8Ref(std::string_view(c.b))), c.equivalent)
        << c.a << " " << c.b;
}

TEST(URLPathFunctionsTest, DecodesTheLastComponent) {
  EXPECT_EQ(LastPathComponent(UTF8Ref("http://h/dir/file%20name.txt?q=1")).ToStdString(), "file name.txt");
  EXPECT_EQ(LastPathComponent(UTF8Ref("/a/b")).ToStdString(), "b");
  EXPECT_THROW(LastPathComponent(UTF8Ref("http://h")), URLHasNoLastComponent);
  EXPECT_THROW(LastPathComponent(UTF8Ref("http://h/")), URLHasNoLastComponent);
}

TEST(URLPathFunctionsTest, FindsRawHeaderLinesWithTheirContinuations) {
  const std::string head = "HTTP/1.1 200 OK\r\nX-Date: no\r\nDate: Mon,\r\n 01 Jan\r\nServer: s\r\n";
  EXPECT_EQ(FindRawHeaderLine(UTF8Ref(head), UTF8Ref("Date")).ToStdString(), "Date: Mon,\r\n 01 Jan");
  EXPECT_EQ(FindRawHeaderLine(UTF8Ref(head), UTF8Ref("Server:")).ToStdString(), "Server: s");
  const UTF8Ref absent = FindRawHeaderLine(UTF8Ref(head), UTF8Ref("date"));
  EXPECT_TRUE(absent.Empty());
  EXPECT_EQ(FindRawHeaderLine(UTF8Ref("Date: x"), UTF8Ref("Date")).ToStdString(), "Date: x");
}

}  // namespace
