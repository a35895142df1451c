#include "Shared/Portable/Text/SharedUString.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

const std::string Long(100, 'L');

SharedUString MakeShared(const std::string& text) { return SharedUString(MakeAutoUString(UTF8Ref(text))); }

TEST(SharedUString, CopiesShareTheHeapBuffer) {
  const SharedUString first = MakeShared(Long);
  const SharedUString second(first);
  SharedUString third;
  third = second;
  EXPECT_EQ(second.Begin(), first.Begin());
  EXPECT_EQ(third.Begin(), first.Begin());
  EXPECT_EQ(third.View(), Long);
  EXPECT_TRUE(third == first);
}

TEST(SharedUString, CopySurvivesClearOfTheFirstHolder) {
  // Clear in either order, then destroy: a sanitizer run checks that the
  // buffer is freed exactly once and never read after.
  for (bool clearFirst : {true, false}) {
    SharedUString first = MakeShared(Long);
    SharedUString copy(first);
    SharedUString& cleared = clearFirst ? first : copy;
    SharedUString& kept = clearFirst ? copy : first;
    cleared.Clear();
    EXPECT_TRUE(cleared.Empty());
    EXPECT_EQ(kept.View(), Long);
    kept.Clear();
    EXPECT_TRUE(kept.Empty());
  }
}

TEST(SharedUString, AppendNeverWritesIntoTheSharedBuffer) {
  SharedUString first = MakeShared(Long);
  // Spare capacity that an in-place append would use.
  AutoUString<UTF8> roomy;
  roomy.Reset(0, 500);
  roomy.Append(UTF8Ref(Long));
  SharedUString withRoom{std::move(roomy)};
  const SharedUString copy(withRoom);

  withRoom.Append(UTF8Ref("+tail"));
  withRoom.Append('!');
  EXPECT_EQ(withRoom.View(), Long + "+tail!");
  EXPECT_EQ(copy.View(), Long);
  EXPECT_NE(withRoom.Begin(), copy.Begin());

  first.Append(UTF8Ref("x"));
  EXPECT_EQ(first.Capacity(), 200u);  // twice the length
  first.Append(first.Ref());
  EXPECT_EQ(first.View(), Long + "x" + Long + "x");
}

TEST(SharedUString, AssigningJoinsTheSourceGroupAndLeavesTheOld) {
  SharedUString a = MakeShared(Long);
  const SharedUString aCopy(a);
  const SharedUString b = MakeShared(std::string(80, 'b'));
  a = b;
  EXPECT_EQ(a.Begin(), b.Begin());
  EXPECT_EQ(aCopy.View(), Long);
  a = MakeAutoUString(UTF8Ref("inline"));
  EXPECT_EQ(a.View(), "inline");
  EXPECT_TRUE(a.IsInline());
  EXPECT_EQ(b.View(), std::string(80, 'b'));
  const SharedUString& alias = a;
  a = alias;
  EXPECT_EQ(a.View(), "inline");
}

TEST(SharedUString, CopiesClearedOnTwoThreadsFreeTheBufferOnce) {
  // A sanitizer run reports a double free or a leak here.
  for (int round = 0; round < 500; ++round) {
    SharedUString first = MakeShared(Long);
    SharedUString second(first);
    std::thread one([&] { first.Clear(); });
    std::thread two([&] { second.Clear(); });
    one.join();
    two.join();
    EXPECT_TRUE(first.Empty());
    EXPECT_TRUE(second.Empty());
  }
}

TEST(SharedUString, InlineTextIsCopied) {
  const SharedUString first = MakeShared("short");
  const SharedUString copy(first);
  EXPECT_TRUE(copy.IsInline());
  EXPECT_NE(copy.Begin(), first.Begin());
  EXPECT_EQ(copy.View(), "short");
}

}  // namespace
