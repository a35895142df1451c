#include "Shared/Portable/Net/HTTPCookie.h"

#include "Shared/Portable/Dates/DateFormatting.h"
#include "Shared/Portable/Dates/TimeZone.h"
#include "Shared/Portable/Net/HTTPHeaderMap.h"
#include "Shared/Portable/Platform/Clocks.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs CookiesOf(const char* value) {
  HTTPHeaderMap headers;
  if (value != nullptr) headers.Add("cookie", UTF8Ref(std::string_view(value)));
  Pairs pairs;
  for (const HTTPCookie& c : GetRequestCookies(headers)) pairs.emplace_back(c.Name().ToStdString(), c.Value().ToStdString());
  return pairs;
}

TEST(HTTPCookieTest, SetCookieWritesEachSetAttributeEndedBySemicolons) {
  HTTPCookie session("S");
  session.SetValue("v");
  session.SetPath("/");
  session.SetSecure(true);
  session.SetHttpOnly(true);
  HTTPHeaderMap headers;
  AddSetCookieHeader(headers, session);
  EXPECT_EQ(headers.FindFirst("Set-Cookie").View(), "S=\"v\";Path=/;Secure;HttpOnly;");

  HTTPCookie full("n", "");
  full.SetDomain("example.org");
  full.SetComment("c");
  full.SetVersion(1);
  EXPECT_EQ(FormatSetCookie(full, 0).Ref().View(), "n=;Domain=example.org;Comment=c;Version=1;");
}

TEST(HTTPCookieTest, AMaxAgeAddsAnExpiryThatManySecondsAhead) {
  HTTPCookie cookie("n", "v");
  cookie.SetMaxAge(3600);
  EXPECT_EQ(FormatSetCookie(cookie, 0).Ref().View(), "n=\"v\";Max-Age=3600;Expires=Thu, 01 Jan 1970 01:00:00 +0000;");
  cookie.SetMaxAge(-5);
  EXPECT_EQ(FormatSetCookie(cookie, 0).Ref().View(), "n=\"v\";Max-Age=0;Expires=Thu, 01 Jan 1970 00:00:00 +0000;");

  // Through the header: from the current time.
  cookie.SetMaxAge(3600);
  const std::int64_t before = GetCurrentUniversalTime();
  HTTPHeaderMap headers;
  AddSetCookieHeader(headers, cookie);
  const std::int64_t after = GetCurrentUniversalTime();
  const std::string text(headers.FindFirst("Set-Cookie").View());
  const auto expiresAt = [](std::int64_t now) {
    return "Expires=" + std::string(FormatDateTimeMicroseconds(now + 3'600'000'000, TimeZone(0)).View()) + ";";
  };
  EXPECT_TRUE(text.ends_with(expiresAt(before)) || text.ends_with(expiresAt(after))) << text;
}

TEST(HTTPCookieTest, TextsThatWouldBreakOutOfTheirAttributeAreRefused) {
  HTTPHeaderMap headers;
  AddSetCookieHeader(headers, HTTPCookie(""));
  EXPECT_TRUE(headers.Empty());

  for (const char* value : {"a\";Domain=evil", "a;b", "a\\b", "a\tb"}) {
    EXPECT_THROW(AddSetCookieHeader(headers, HTTPCookie("n", UTF8Ref(std::string_view(value)))), InvalidCookieText) << value;
  }
  EXPECT_THROW(AddSetCookieHeader(headers, HTTPCookie("a=b", "v")), InvalidCookieText);
  HTTPCookie path("n", "v");
  path.SetPath("/;Domain=evil");
  EXPECT_THROW(AddSetCookieHeader(headers, path), InvalidCookieText);
  EXPECT_TRUE(headers.Empty());
}

TEST(HTTPCookieTest, RequestCookiesAreNameValuePairsInOrder) {
  struct Case {
    const char* header;
    Pairs expected;
  };
  const Case cases[] = {
      {"a=1; b=2", {{"a", "1"}, {"b", "2"}}},
      {"a=\"x y\"; b=2", {{"a", "x y"}, {"b", "2"}}},
      {"a=1.5", {{"a", "1.5"}}},
      {"a=b=c", {{"a", "b=c"}}},
      {"tok=abc==", {{"tok", "abc=="}}},
      {"a=1;", {{"a", "1"}}},
      {" a = 1 ;; b=", {{"a", "1"}, {"b", ""}}},
      {"lone; c=3", {{"lone", ""}, {"c", "3"}}},
      {"", {}},
      {nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header == nullptr ? "(no header)" : c.header);
    EXPECT_EQ(CookiesOf(c.header), c.expected);
  }
}

}  // namespace
