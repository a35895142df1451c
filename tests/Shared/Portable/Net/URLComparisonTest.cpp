#include "Shared/Portable/Net/URLComparison.h"

#include "Shared/Portable/Net/URLInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(URLComparison, EncodedTextsCompareWithEscapesDecoded) {
  const struct {
    std::string_view a, b;
    bool equal;
  } cases[] = {
      {"%7e", "~", true},   {"%7E", "%7e", true}, {"A", "a", false},    {"%41", "A", true}, {"%4", "%4", true},
      {"%zz", "%zz", true}, {"%2", "%25", false}, {"ab", "abc", false}, {"", "", true},     {"%25zz", "%zz", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(URLEncodedTextsEqual(ConstData(c.a), ConstData(c.b)), c.equal) << c.a << " " << c.b;
}

TEST(URLComparison, EquivalenceDecodesEscapesButFoldsNoCase) {
  const struct {
    std::string_view a, b;
    bool equivalent;
  } cases[] = {
      {"x://h/%7Euser", "x://h/~user", true},
      {"X://h/", "x://h/", false},
      {"x://h/a%2Fb", "x://h/a/b", false},
      {"x://h", "x://h/", false},
      {"x://h/a;x", "x://h/a;%78", false},
      {"x://h:80/", "x://h/", false},
      {"x://Host/", "x://host/", false},
      {"x://h/a?%41", "x://h/a?A", true},
      {"x://h/a?", "x://h/a", false},
      {"x://h/a#", "x://h/a", false},
      {"x://h/a#%41", "x://h/a#A", true},
      {"mailto:%41?b#f", "mailto:A?b#g", true},
      {"a/b", "/a/b", false},
      {"", "", true},
      {"", "x:", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(URLTextsEquivalent(c.a, c.b), c.equivalent) << c.a << " " << c.b;
    EXPECT_EQ(URLTextsEquivalent(c.b, c.a), c.equivalent) << c.b << " " << c.a;
    if (c.equivalent) {
      EXPECT_FALSE(URLTextLess(c.a, c.b)) << c.a;
      EXPECT_FALSE(URLTextLess(c.b, c.a)) << c.b;
    } else {
      EXPECT_NE(URLTextLess(c.a, c.b), URLTextLess(c.b, c.a)) << c.a << " " << c.b;
    }
  }
}

// A map keyed by URL text needs a strict weak ordering: sorting any mix of
// texts must leave equivalent ones next to each other and order consistently.
TEST(URLComparison, OrderingIsAStrictWeakOrderingOverEquivalentTexts) {
  const std::vector<std::string> texts = {
      "x://h/%7E", "x://h/a",     "x://h/~", "x://h/%7e", "x://h/A", "x://h/",    "x://h",     "y:a",       "y:%61",
      "x://h/a?q", "x://h/a?%71", "//h/a",   "a",         "%61",     "x://h/a#f", "x://h/a/b", "x://h/a;p",
  };
  for (const auto& a : texts)
    for (const auto& b : texts)
      for (const auto& c : texts) {
        const bool ab = URLTextLess(a, b), bc = URLTextLess(b, c), ac = URLTextLess(a, c);
        if (ab && bc) {
          EXPECT_TRUE(ac) << a << " < " << b << " < " << c;
        }
        const bool abEq = !ab && !URLTextLess(b, a), bcEq = !bc && !URLTextLess(c, b);
        if (abEq && bcEq) {
          EXPECT_TRUE(!ac && !URLTextLess(c, a)) << a << " ~ " << b << " ~ " << c;
        }
      }

  std::map<std::string, int, bool (*)(const std::string&, const std::string&)> keyed(
      [](const std::string& a, const std::string& b) { return URLTextLess(a, b); });
  keyed["x://h/~"] = 1;
  EXPECT_EQ(keyed.count("x://h/%7E"), 1u);
  EXPECT_EQ(keyed.count("x://h/%7e"), 1u);
  EXPECT_EQ(keyed.count("x://h/a"), 0u);
}

TEST(URLComparison, LastSegmentIsDecodedBeforeComparing) {
  EXPECT_TRUE(URLLastSegmentEquals("x://h/a/b%20c", "b c"));
  EXPECT_TRUE(URLLastSegmentEquals("name", "name"));
  EXPECT_TRUE(URLLastSegmentEquals("x://h/", ""));
  EXPECT_FALSE(URLLastSegmentEquals("x://h/a/b", "a/b"));
  EXPECT_TRUE(URLLastSegmentEquals("", ""));
}

}  // namespace
