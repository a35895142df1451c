#include "Shared/Portable/Text/UStringRef.h"

#include <gtest/gtest.h>

namespace {

TEST(UStringRef, OrderIsUnsignedBytewiseShorterFirst) {
  // Each text sorts strictly before every later one.
  const std::string_view ordered[] = {"", "a", "ab", "b", "z", "\x7f", "\x80", "\xc3\xa9", "\xff"};
  for (std::size_t i = 0; i < std::size(ordered); ++i)
    for (std::size_t j = 0; j < std::size(ordered); ++j) {
      const UTF8Ref a(ordered[i]), b(ordered[j]);
      EXPECT_EQ(a < b, i < j) << i << " " << j;
      EXPECT_EQ(a == b, i == j) << i << " " << j;
    }
}

TEST(UStringRef, AllEmptyRangesAreEqual) {
  const char text[] = "abc";
  const UTF8Ref empties[] = {UTF8Ref(), UTF8Ref(text, text), UTF8Ref(text + 2, text + 1), UTF8Ref("")};
  for (const auto& a : empties)
    for (const auto& b : empties) {
      EXPECT_TRUE(a == b);
      EXPECT_FALSE(a < b);
    }
  EXPECT_FALSE(UTF8Ref() == UTF8Ref("a"));
  EXPECT_TRUE(UTF8Ref() < UTF8Ref("a"));
}

TEST(UStringRef, FindText) {
  struct Case {
    std::string_view text, pattern;
    std::size_t position;  // npos: not found, the text's end
  } cases[] = {{"abcabc", "ca", 2}, {"abc", "", 0}, {"abc", "abcd", std::string_view::npos},
               {"", "a", std::string_view::npos}, {"aab", "ab", 1}};
  for (const auto& c : cases) {
    const UTF8Ref text(c.text);
    const char* found = FindText(text, UTF8Ref(c.pattern));
    EXPECT_EQ(found, c.position == std::string_view::npos ? text.end : text.begin + c.position) << c.text;
  }
  const std::u16string wide = u"x\u00e9y";
  EXPECT_EQ(FindText(UStringRef<UTF16>(wide), UStringRef<UTF16>(u"y")), wide.data() + 2);
}

TEST(UStringRef, SharesBytesWithConstData) {
  const std::string_view text = "bytes";
  const UTF8Ref ref(text);
  const ConstData data = ref.AsData();
  EXPECT_EQ(static_cast<const void*>(data.begin), static_cast<const void*>(text.data()));
  EXPECT_EQ(UTF8Ref::FromData(data).begin, text.data());
  EXPECT_EQ(UTF8Ref::FromData(data).Length(), 5u);
}

}  // namespace
