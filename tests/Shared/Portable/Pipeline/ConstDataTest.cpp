#include "Shared/Portable/Pipeline/ConstData.h"

#include <gtest/gtest.h>

namespace {

ConstData D(std::string_view s) { return ConstData(s); }

TEST(ConstData, OrderIsUnsignedBytewiseShorterFirst) {
  struct Case {
    std::string_view a, b;
    int compare;
  } cases[] = {
      {"", "", 0}, {"ab", "abc", -1}, {"abc", "ab", 1}, {"a", "b", -1}, {"\x7f", "\x80", -1}, {"abc", "abc", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ConstData::Compare(D(c.a), D(c.b)), c.compare) << c.a << " vs " << c.b;
    EXPECT_EQ(ConstData::Less(D(c.a), D(c.b)), c.compare < 0) << c.a << " vs " << c.b;
    EXPECT_EQ(ConstData::Equals(D(c.a), D(c.b)), c.compare == 0) << c.a << " vs " << c.b;
  }
  EXPECT_TRUE(ConstData::Equals(ConstData(), D("")));
}

TEST(ConstData, SearchesAndSuffixes) {
  EXPECT_TRUE(ConstData::Contains(D("abc"), ConstData()));
  EXPECT_TRUE(ConstData::Contains(D("abc"), D("bc")));
  EXPECT_FALSE(ConstData::Contains(D("abc"), D("cb")));
  EXPECT_TRUE(ConstData::ContainsByte(D("a\xff"), 0xff));
  EXPECT_FALSE(ConstData::ContainsByte(ConstData(), 'a'));
  EXPECT_TRUE(ConstData::EndsWith(D("abc"), D("bc")));
  EXPECT_FALSE(ConstData::EndsWith(D("c"), D("bc")));
}

TEST(ConstData, CopyPrefixReturnsUncopiedRest) {
  std::uint8_t out[3] = {};
  ConstData rest = ConstData::CopyPrefixTo(D("hello"), MutableData(out, sizeof out));
  EXPECT_EQ(rest.View(), "lo");
  EXPECT_EQ(std::string_view(reinterpret_cast<char*>(out), 3), "hel");

  ConstData source = D("ab");
  std::uint8_t big[5] = {};
  MutableData dest(big, sizeof big);
  CopyIntoRange(source, dest);
  EXPECT_TRUE(source.Empty());
  EXPECT_EQ(dest.Length(), 3u);
  EXPECT_EQ(MakeStdString(ConstData()), "");
}

}  // namespace
