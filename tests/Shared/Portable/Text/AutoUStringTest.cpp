#include "Shared/Portable/Text/AutoUString.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using S = AutoUString<UTF8>;

UTF8Ref R(const std::string& s) { return UTF8Ref(s); }

TEST(AutoUString, CopyFromRangeIsInlineUpTo64ThenExactOnTheHeap) {
  struct Case {
    std::size_t length;
    bool inlined;
    std::size_t capacity;
  } cases[] = {{0, true, 64}, {1, true, 64}, {64, true, 64}, {65, false, 65}, {1000, false, 1000}};
  for (const auto& c : cases) {
    const std::string text(c.length, 'x');
    const S s(R(text));
    EXPECT_EQ(s.IsInline(), c.inlined) << c.length;
    EXPECT_EQ(s.Capacity(), c.capacity) << c.length;
    EXPECT_EQ(s.View(), text);
    const S copy(s);
    EXPECT_EQ(copy.Capacity(), c.capacity) << c.length;
    EXPECT_EQ(copy.View(), text);
    if (!c.inlined) {
      EXPECT_NE(copy.Begin(), s.Begin());
    }
  }
}

TEST(AutoUString, AppendGrowsToTwiceTheLengthOrTheNeed) {
  struct Case {
    std::size_t initial, appended, capacity;
  } cases[] = {
      {64, 1, 128},    // doubles the length
      {64, 200, 264},  // the need beats doubling
      {10, 54, 64},    // fits inline
      {10, 55, 65},    // just past inline: exact need
      {0, 0, 64},
  };
  for (const auto& c : cases) {
    S s(R(std::string(c.initial, 'a')));
    s.Append(R(std::string(c.appended, 'b')));
    EXPECT_EQ(s.Capacity(), c.capacity) << c.initial << "+" << c.appended;
    EXPECT_EQ(s.View(), std::string(c.initial, 'a') + std::string(c.appended, 'b'));
  }
}

TEST(AutoUString, AppendsItsOwnTextWhileGrowing) {
  S s(R(std::string(40, 'a') + "b"));
  s.Append(s.Ref());
  EXPECT_EQ(s.View(), std::string(40, 'a') + "b" + std::string(40, 'a') + "b");
  s.Append('!');
  EXPECT_EQ(s.Length(), 83u);
  EXPECT_EQ(s.View().back(), '!');
}

TEST(AutoUString, Replace) {
  struct Case {
    std::string text;
    std::size_t position, count;
    std::string replacement, expected;
  } cases[] = {
      {"hello", 1, 0, "XYZ", "hello"},    // a count of zero never inserts
      {"hello", 4, 2, "XY", "hello"},     // beyond the end
      {"hello", 6, 1, "X", "hello"},
      {"hello", static_cast<std::size_t>(-1), 2, "X", "hello"},  // position + count wraps
      {"hello", 1, 1, "a", "hallo"},      // one unit in place
      {"hello", 1, 3, "", "ho"},          // shrinking
      {"hello", 0, 5, "bye", "bye"},
      {"hello", 1, 1, "EEE", "hEEEllo"},  // growing within capacity
      {"hello", 4, 1, "O!", "hellO!"},
  };
  for (const auto& c : cases) {
    S s(R(c.text));
    s.Replace(c.position, c.count, R(c.replacement));
    EXPECT_EQ(s.View(), c.expected) << c.text << " " << c.position << "," << c.count;
  }
}

TEST(AutoUString, ReplaceGrowingPastCapacityReallocates) {
  S s(R(std::string(60, 'a')));
  s.Replace(10, 1, R(std::string(20, 'b')));
  EXPECT_EQ(s.Length(), 79u);
  EXPECT_EQ(s.Capacity(), 120u);  // twice the old length
  EXPECT_EQ(s.View(), std::string(10, 'a') + std::string(20, 'b') + std::string(49, 'a'));
}

TEST(AutoUString, ReplaceWithItsOwnTextReadsTheOldText) {
  S s(R("abcdef"));
  s.Replace(0, 2, s.Ref());  // the tail moves over the replacement
  EXPECT_EQ(s.View(), "abcdefcdef");
}

TEST(AutoUString, MoveCopiesInlineTextAndTransfersHeapBlock) {
  S small(R("short"));
  S movedSmall(std::move(small));
  EXPECT_EQ(movedSmall.View(), "short");
  EXPECT_TRUE(movedSmall.IsInline());
  EXPECT_TRUE(small.Empty());  // NOLINT(bugprone-use-after-move)

  S large(R(std::string(100, 'z')));
  const char* block = large.Begin();
  S movedLarge;
  movedLarge = std::move(large);
  EXPECT_EQ(movedLarge.Begin(), block);
  EXPECT_EQ(movedLarge.Capacity(), 100u);
  EXPECT_TRUE(large.Empty());  // NOLINT(bugprone-use-after-move)
  EXPECT_TRUE(large.IsInline());
  EXPECT_EQ(large.Capacity(), 64u);
}

TEST(AutoUString, SetEndOutsideTheBufferIsRefused) {
  S s(R("abc"));
  s.SetEnd(s.Begin() + 64);
  EXPECT_EQ(s.Length(), 64u);
  try {
    s.SetEnd(s.Begin() + 65);
    ADD_FAILURE() << "no exception";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "SetEnd out of range");
  }
  EXPECT_EQ(s.Length(), 64u);
}

TEST(AutoUString, ResetAndClear) {
  S s(R("abc"));
  s.Reset(0, 300);
  EXPECT_TRUE(s.Empty());
  EXPECT_EQ(s.Capacity(), 300u);
  s.Reset(500, 10);
  EXPECT_EQ(s.Length(), 500u);
  EXPECT_EQ(s.Capacity(), 500u);
  s.Clear();
  EXPECT_TRUE(s.Empty());
  EXPECT_TRUE(s.IsInline());
  EXPECT_EQ(s.Capacity(), 64u);
}

TEST(AutoUString, StoredResultIsExactOnlyInACopiedString) {
  AutoUString<UTF8> built;
  built.Reset(0, 256);
  built.Append(R("ten bytes!"));

  AutoUString<UTF8> builtAgain(built);
  builtAgain.Reset(0, 256);
  builtAgain.Append(R(std::string(70, 'x')));

  CopiedUString<UTF8> copied;
  StoreBuiltText(copied, std::move(builtAgain));
  EXPECT_EQ(copied.Capacity(), 70u);
  EXPECT_EQ(copied.View(), std::string(70, 'x'));

  AutoUString<UTF8> taken;
  StoreBuiltText(taken, std::move(built));
  EXPECT_EQ(taken.Capacity(), 256u);
  EXPECT_EQ(taken.View(), "ten bytes!");
}

TEST(AutoUString, UTF16UnitsAreCounted) {
  const std::u16string text(65, u'\u00e9');
  AutoUString<UTF16> s{UStringRef<UTF16>(text)};
  EXPECT_EQ(s.Capacity(), 65u);
  s.Append(UStringRef<UTF16>(u"!"));
  EXPECT_EQ(s.Capacity(), 130u);
  EXPECT_EQ(s.View(), text + u"!");
}

}  // namespace
