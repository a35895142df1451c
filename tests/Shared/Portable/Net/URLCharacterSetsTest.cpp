#include "Shared/Portable/Net/URLCharacterSets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace {

std::string Members(const CharacterClass& set) {
  std::string members;
  for (unsigned c = 0; c < 256; ++c)
    if (set.Contains(static_cast<unsigned char>(c))) members += static_cast<char>(c);
  return members;
}

std::string Sorted(std::string s) {
  std::sort(s.begin(), s.end(),
            [](char a, char b) { return static_cast<unsigned char>(a) < static_cast<unsigned char>(b); });
  return s;
}

TEST(URLCharacterSets, HoldExactlyTheirMembers) {
  const std::string unreserved = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-._~";
  std::string printable;
  for (char c = ' '; c <= '~'; ++c)
    if (c != '%') printable += c;
  const struct {
    const char* name;
    const CharacterClass& set;
    std::string members;
    std::size_t size;
  } cases[] = {
      {"unreserved", URLUnreservedSet(), unreserved, 66},
      {"path segment", URLPathSegmentSet(), unreserved + "!$&'()*+,;=:@%", 80},
      {"first segment", URLFirstSegmentSet(), unreserved + "!$&'()*+,;=@%", 79},
      {"query", URLQuerySet(), unreserved + "!$&'()*+,;=:@%/?", 82},
      {"query value", URLQueryValueSet(), unreserved + "!$'()*,:@%/ ", 78},
      {"printable", URLPrintableSet(), printable, 94},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Members(c.set), Sorted(c.members)) << c.name;
    EXPECT_EQ(c.members.size(), c.size) << c.name;
  }
}

}  // namespace
