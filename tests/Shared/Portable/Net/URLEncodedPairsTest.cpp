#include "Shared/Portable/Net/URLEncodedPairs.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs Split(std::string_view text) {
  Pairs pairs;
  for (const auto& [name, value] : SplitURLEncodedPairs(text))
    pairs.emplace_back(name.ToStdString(), value.ToStdString());
  return pairs;
}

TEST(SplitURLEncodedPairs, SplitsAtAmpersandsAndSemicolons) {
  const struct {
    std::string_view text;
    Pairs pairs;
  } cases[] = {
      {"a=1&b=2;c=3", {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
      {"a=1&a=2&b=", {{"a", "1"}, {"a", "2"}, {"b", ""}}},
      {"x&y=1", {{"y", "1"}}},
      {"y=1&x", {{"y", "1"}, {"x", ""}}},
      {"q=a+b%26c", {{"q", "a b&c"}}},
      {"a=b=c", {{"a", "b=c"}}},
      {"=v", {{"", "v"}}},
      {"=", {}},
      {"&&", {}},
      {"", {}},
      {"n%3d=%3D", {{"n=", "="}}},
      {"a=1&", {{"a", "1"}}},
      {"a=%4", {{"a", ""}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Split(c.text), c.pairs) << c.text;
}

TEST(DecodeFormText, TurnsPlusIntoSpaceBeforeDecoding) {
  EXPECT_EQ(DecodeFormText("a+b%2Bc%20d").View(), "a b+c d");
  EXPECT_EQ(DecodeFormText("50%").View(), "50");
}

}  // namespace
