#include "Shared/Portable/Net/URLInfo.h"

#include "Shared/Portable/Net/URLPathIterator.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

// Each part as text, or nullopt when asking for it raises.
template <class Get>
std::optional<std::string> PartOf(Get get) {
  try {
    return get().ToStdString();
  } catch (const InvalidURLInfoUse&) {
    return std::nullopt;
  }
}

const struct ParseCase {
  std::string_view url;
  std::optional<std::string> scheme, authority, userInfo, host, path, query, fragment;
} ParseCases[] = {
    {"x://user:pw@[::1]:8080/a/b;p?q=1#f", "x", "user:pw@[::1]:8080", "user:pw", "[::1]", "/a/b;p", "q=1", "f"},
    {"x://host", "x", "host", {}, "host", {}, {}, {}},
    {"x://host/", "x", "host", {}, "host", "/", {}, {}},
    {"mailto:a?b", "mailto", {}, {}, {}, "a?b", {}, {}},
    {"//host/p", {}, "host", {}, "host", "/p", {}, {}},
    {"a//b", {}, {}, {}, {}, "a//b", {}, {}},
    {"a/b", {}, {}, {}, {}, "a/b", {}, {}},
    {"x:a/b", "x", {}, {}, {}, "a/b", {}, {}},
    {"#x", {}, {}, {}, {}, {}, {}, "x"},
    {"localhost:8080/x", "localhost", {}, {}, {}, "8080/x", {}, {}},
    {"x:/a?q#f", "x", {}, {}, {}, "/a", "q", "f"},
    {"x://h?a:b@c/d", "x", "h", {}, "h", {}, "a:b@c/d", {}},
    {"x://u@h:1@g:2/", "x", "u@h:1@g:2", "u@h:1", "g", "/", {}, {}},
    {"?q", {}, {}, {}, {}, {}, "q", {}},
    {"", {}, {}, {}, {}, {}, {}, {}},
    // A colon after a "/" belongs to the path; no scheme holds a "/".
    {"a/b:c", {}, {}, {}, {}, "a/b:c", {}, {}},
    {"x://h/a#b#c", "x", "h", {}, "h", "/a", {}, "b#c"},
};

TEST(URLInfo, FindsEveryPart) {
  for (const auto& c : ParseCases) {
    const URLInfo url(c.url);
    EXPECT_EQ(PartOf([&] { return url.GetScheme(); }), c.scheme) << c.url;
    EXPECT_EQ(PartOf([&] { return url.GetAuthority(); }), c.authority) << c.url;
    EXPECT_EQ(PartOf([&] { return url.GetUserInfo(); }), c.userInfo) << c.url;
    EXPECT_EQ(PartOf([&] { return url.GetHost(); }), c.host) << c.url;
    EXPECT_EQ(PartOf([&] { return url.GetPath(); }), c.path) << c.url;
    EXPECT_EQ(url.HasPath(), c.path.has_value()) << c.url;
    EXPECT_EQ(PartOf([&] { return url.GetQuery(); }), c.query) << c.url;
    EXPECT_EQ(PartOf([&] { return url.GetFragment(); }), c.fragment) << c.url;
  }
}

TEST(URLInfo, TheLastSegmentOfAFullURLHasItsParameters) {
  const URLInfo url(std::string_view("x://user:pw@[::1]:8080/a/b;p?q=1#f"));
  EXPECT_EQ(url.GetPort(), 8080u);
  const URLPathComponent last = GetLastURLPathComponent(url.GetPath());
  EXPECT_EQ(last.Name().View(), "b");
  EXPECT_EQ(last.Parameters().View(), ";p");
}

TEST(URLInfo, OpaqueURLKeepsItsQuestionMarkInTheSchemeSpecificPart) {
  const URLInfo url(std::string_view("mailto:a?b#f"));
  EXPECT_TRUE(url.IsOpaque());
  EXPECT_EQ(url.GetSchemeSpecificPart().View(), "a?b");
  EXPECT_FALSE(URLInfo(std::string_view("x:/a")).IsOpaque());
  EXPECT_FALSE(URLInfo(std::string_view("a")).IsOpaque());
}

TEST(URLInfo, ReadsPortsAndRefusesBadOnes) {
  EXPECT_EQ(URLInfo(std::string_view("x://user:pw@[::1]:8080/a")).GetPort(), 8080u);
  EXPECT_EQ(URLInfo(std::string_view("x://host:70000/")).GetPort(), 70000u);
  EXPECT_EQ(URLInfo(std::string_view("x://h:4294967295")).GetPort(), 4294967295u);
  EXPECT_FALSE(URLInfo(std::string_view("x://[::1]/")).HasPort());

  const URLInfo emptyPort(std::string_view("x://host:/x"));
  EXPECT_FALSE(emptyPort.HasPort());
  EXPECT_THROW(emptyPort.GetPort(), NoPortError);
  EXPECT_EQ(emptyPort.GetHost().View(), "host");
  EXPECT_THROW(URLInfo(std::string_view("x://host:8a/")).GetPort(), InvalidPortNumber);
  EXPECT_THROW(URLInfo(std::string_view("x://h:4294967296/")).GetPort(), InvalidPortNumber);
  EXPECT_THROW(URLInfo(std::string_view("x://h:+80/")).GetPort(), InvalidPortNumber);
}

TEST(URLInfo, MissingPartsRaiseTheirMessages) {
  const URLInfo url(std::string_view("a"));
  try {
    url.GetScheme();
    FAIL();
  } catch (const InvalidURLInfoUse& e) {
    EXPECT_STREQ(e.what(), "URLInfo: Attempt to use missing Scheme.");
  }
  EXPECT_THROW(url.GetSchemeSpecificPart(), NoSchemeError);
  EXPECT_THROW(url.GetAuthority(), NoAuthorityError);
  EXPECT_THROW(url.GetUserInfo(), NoUserInfoError);
  EXPECT_THROW(url.GetHost(), NoHostError);
  EXPECT_THROW(url.GetQuery(), NoQueryError);
  EXPECT_THROW(url.GetFragment(), NoFragmentError);
  EXPECT_THROW(URLInfo(std::string_view("x://h")).GetPath(), NoPathError);
}

TEST(URLInfo, NonAsciiBytesAreRefusedOnlyWhereChecked) {
  const std::string_view text = "x://h/\xc3\xa9";
  EXPECT_THROW(MakeURLText(ConstData(text)), URLNonAscii);
  EXPECT_THROW(URLInfo(text, URLInfo::CheckAscii()), URLInfoNonAscii);
  EXPECT_EQ(URLInfo(text).GetPath().View(), "/\xc3\xa9");
  EXPECT_EQ(MakeURLText(ConstData(std::string_view("x://h/a"))).View(), "x://h/a");
  EXPECT_EQ(URLInfo(std::string_view("x://h/a"), URLInfo::CheckAscii()).GetHost().View(), "h");
}

}  // namespace
