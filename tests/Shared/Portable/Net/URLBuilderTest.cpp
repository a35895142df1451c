#include "Shared/Portable/Net/URLBuilder.h"

#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Net/URLPathIterator.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

std::string_view View(const AutoUString<UTF8>& text) { return text.View(); }

TEST(URLBuilder, ComposesAndNormalisesUnderAHost) {
  URLBuilder b;
  EXPECT_EQ(View(b.GetURL()), "");
  b.SetScheme("x");
  b.SetHost("h");
  b.SetPathText("a/./b/../c");
  EXPECT_EQ(View(b.GetURL()), "x://h/a/c");
  b.SetHost("::1");
  b.SetPort(8080);
  EXPECT_EQ(View(b.GetURL()), "x://[::1]:8080/a/c");
  b.SetQueryText("");
  b.SetFragment("");
  EXPECT_EQ(View(b.GetURL()), "x://[::1]:8080/a/c#");
  b.SetPathText("/../..");
  EXPECT_EQ(View(b.GetURL()), "x://[::1]:8080/#");
}

TEST(URLBuilder, EscapesAColonThatWouldReadAsAScheme) {
  URLBuilder b;
  b.SetPathText("a:b/c");
  EXPECT_EQ(View(b.GetURL()), "a%3ab/c");
  b.SetScheme("x");
  EXPECT_EQ(View(b.GetURL()), "x:a:b/c");
}

TEST(URLBuilder, APathWithoutAHostNeverReadsAsAnAuthority) {
  URLBuilder b;
  b.SetScheme("x");
  b.SetPathText("//g/p");
  EXPECT_EQ(View(b.GetURL()), "x:/.//g/p");
  EXPECT_FALSE(URLInfo(b.GetURL()).HasAuthority());
  EXPECT_EQ(View(URLBuilder(b.GetURL()).GetURL()), "x:/.//g/p");
}

TEST(URLBuilder, UserInfoAndPortNeedAHost) {
  URLBuilder b;
  b.SetUserInfo("u");
  b.SetPort(1);
  b.SetPathText("/p");
  EXPECT_EQ(View(b.GetURL()), "/p");
  b.SetHost("h");
  EXPECT_EQ(View(b.GetURL()), "//u@h:1/p");
}

TEST(URLBuilder, SetAuthoritySplitsUserInfoHostAndPort) {
  URLBuilder b;
  b.SetAuthority("u:p@[::1]:8080");
  EXPECT_EQ(View(*b.UserInfo()), "u:p");
  EXPECT_EQ(View(*b.Host()), "[::1]");
  EXPECT_EQ(*b.Port(), 8080u);
  b.SetAuthority("h:x");
  EXPECT_FALSE(b.UserInfo());
  EXPECT_EQ(View(*b.Host()), "h");
  EXPECT_FALSE(b.Port());
  b.SetAuthority("[::1");  // no "]": the first colon ends the host
  EXPECT_EQ(View(*b.Host()), "[");
  EXPECT_THROW(b.SetAuthority("\xc3\xa9@h"), URLEncodedDataNonAscii);
  EXPECT_FALSE(b.Host());
}

TEST(URLBuilder, SetPathRefusesNonAsciiAndKeepsTheOldPath) {
  URLBuilder b;
  b.SetPath("/a");
  EXPECT_THROW(b.SetPath("/\xc3\xa9"), URLPathNonAscii);
  EXPECT_EQ(View(*b.Path()), "/a");
}

TEST(URLBuilder, RoundTripsParsedURLs) {
  for (std::string_view url :
       {"x://user:pw@[::1]:8080/a/b;p?q=1#f", "mailto:a?b#f", "//h/p?q", "a/b?q#f", "x:/a", "x://h", "x://h/"}) {
    EXPECT_EQ(View(URLBuilder(url).GetURL()), url);
  }
  EXPECT_THROW(URLBuilder(std::string_view("x://h:8a/")), InvalidPortNumber);
}

TEST(URLBuilder, QueryBuilderEncodesFormValues) {
  URLBuilder b(std::string_view("x://h/p?a=1"));
  URLQueryBuilder q = b.GetQueryBuilder();
  EXPECT_EQ(View(q.Encode("a b&c=d+e")), "a+b%26c%3dd%2be");
  q.AddParameter(q.Encode("n m"), q.Encode("v?"));
  EXPECT_EQ(View(*b.Query()), "a=1");  // unchanged until Finish
  EXPECT_EQ(View(q.Finish().GetURL()), "x://h/p?a=1&n+m=v%3f");
  URLQueryBuilder empty = b.GetQueryBuilder();
  empty.Clear();
  EXPECT_EQ(View(empty.Finish().GetURL()), "x://h/p");
}

TEST(URLBuilder, PathBuilderEscapesSegmentsAndCollapsesEmptyOnes) {
  URLPathBuilder p;
  p.AppendComponent("a");
  p.AppendComponent("");
  p.AppendComponent("b/c d?#%41");
  EXPECT_EQ(View(p.Text()), "a/b%2fc%20d%3f%23%41");
  p.AppendComponent("");
  EXPECT_EQ(View(p.Text()), "a/b%2fc%20d%3f%23%41/");
  p.AppendPath("/x/y");
  EXPECT_EQ(View(p.Text()), "a/b%2fc%20d%3f%23%41/x/y");
  URLPathBuilder fresh;
  fresh.AppendPath("/x");
  EXPECT_EQ(View(fresh.Text()), "/x");
}

TEST(URLBuilder, ReplacesEveryEqualPathComponent) {
  URLBuilder b(std::string_view("x://h/a/%62/c;p/b"));
  const AutoUString<UTF8> target("b");
  b.ReplacePathComponent(SplitURLPathSegment(target), "new one");
  EXPECT_EQ(View(b.GetURL()), "x://h/a/new%20one/c;p/new%20one");
}

TEST(URLBuilder, RemovesDotSegments) {
  const struct {
    std::string_view in, out;
  } cases[] = {
      {"/a/b/c/./../../g", "/a/g"},
      {"mid/content=5/../6", "mid/6"},
      {"../a", "a"},
      {"./a", "a"},
      {"/a/..", "/"},
      {"/.", "/"},
      {".", ""},
      {"..", ""},
      {"/a/b/..", "/a/"},
      {"/a//../b", "/b"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(View(RemoveDotSegments(c.in)), c.out) << c.in;
}

}  // namespace
