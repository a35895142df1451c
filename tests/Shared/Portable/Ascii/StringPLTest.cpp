#include "Shared/Portable/Ascii/StringPL.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StringPL, EmptyStringsShareOneBuffer) {
  StringPL a, b(nullptr), c("");
  EXPECT_EQ(a.CStr(), b.CStr());
  EXPECT_EQ(a.CStr(), c.CStr());
  EXPECT_EQ(a.Length(), 0u);
  EXPECT_TRUE(a == "");
  EXPECT_TRUE(a == nullptr);
  a.Append("x", 0);
  EXPECT_EQ(a.CStr(), b.CStr());
  StringPL copy(a);
  EXPECT_EQ(copy.CStr(), a.CStr());
}

TEST(StringPL, AppendDoublesCapacityAndTerminates) {
  StringPL s;
  s.Append("abc", 3);
  EXPECT_EQ(s.Capacity(), 4u);
  EXPECT_STREQ(s.CStr(), "abc");
  s.Append("d", 1);
  EXPECT_EQ(s.Capacity(), 8u);
  s.Append("efgh", 2);
  EXPECT_STREQ(s.CStr(), "abcdef");
  EXPECT_EQ(s.Length(), 6u);

  // Appending the string to itself while it grows.
  s.Append(s.CStr(), s.Length());
  EXPECT_STREQ(s.CStr(), "abcdefabcdef");
  EXPECT_EQ(s.Capacity(), 16u);

  StringPL copy(s);
  s.Append("!", 1);
  EXPECT_TRUE(copy == "abcdefabcdef");
  StringPL moved(std::move(s));
  EXPECT_TRUE(moved == "abcdefabcdef!");
  copy = moved;
  EXPECT_TRUE(copy == "abcdefabcdef!");
  EXPECT_FALSE(copy == "abcdefabcdef");
}

TEST(StringPL, FormatGrowsUntilTheTextFits) {
  StringPL s("old");
  s.Format("%s-%d", "n", 42);
  EXPECT_TRUE(s == "n-42");
  EXPECT_EQ(s.Capacity(), 64u);

  const std::string longText(1000, 'z');
  s.Format("[%s]", longText.c_str());
  EXPECT_EQ(s.Length(), 1002u);
  EXPECT_EQ(s.Capacity(), 1024u);
  EXPECT_EQ(std::string(s.CStr()), "[" + longText + "]");
}

TEST(StringPL, FindAndSubstring) {
  const StringPL s("hello");
  struct FindCase {
    const char* text;
    int start, index;
  } finds[] = {{"l", 0, 2}, {"l", 3, 3}, {"l", 4, -1}, {"lo", 0, 3}, {"", 5, 5}, {"x", 0, -1}, {"h", -1, -1}, {"h", 6, -1}};
  for (const auto& f : finds) EXPECT_EQ(s.Find(f.text, f.start), f.index) << f.text << " from " << f.start;

  struct SubCase {
    int start, count;
    const char* text;
  } subs[] = {{2, 100, "llo"}, {0, 5, "hello"}, {1, 2, "el"}, {5, 1, ""}, {0, 0, ""}};
  for (const auto& c : subs) EXPECT_TRUE(s.Substring(c.start, c.count) == c.text) << c.start << "," << c.count;

  for (auto [start, count] : {std::pair{6, 1}, {-1, 1}, {0, -1}})
    EXPECT_THROW(s.Substring(start, count), StringPLOutOfBoundsException) << start << "," << count;
  try {
    s.Substring(6, 1);
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "StringPLOutOfBoundsException");
  }
}

}  // namespace
