#include "Shared/Portable/Files/FileIOError.h"
#include "Shared/Portable/Files/FileLoop.h"
#include "Shared/Portable/Files/FileNamePattern.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct PatternCase {
  const char* name;
  const char* pattern;
  bool matches;
};

TEST(MatchesFileNamePattern, FollowsTheDirectoryLoopRules) {
  const PatternCase cases[] = {
      {"report.txt", "*.*", true},
      {"README", "*.*", true},  // no dot, still matched
      {".hidden", "*.*", true},
      {"report.txt", "*", true},
      {"page.htm", "*.htm", true},
      {"page.html", "*.htm", false},
      {"PAGE.HTM", "*.htm", true},  // without case
      {"page.htm", "PAGE.*", true},
      {"Makefile", "make*.*", true},
      {"make.file", "make*.*", true},
      {"a.b.c", "*.c", true},
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      {"a\xC3\xA9" "c", "a?c", true},  // ? is one character, not one byte
      {"a\xC3\xA9" "c", "a??c", false},
      {"abcbcd", "a*bcd", true},
      {"abcbce", "a*bcd", false},
      {"x", "", false},
      {"", "*", true},
      {"data_1.tmp", "data_?.tmp", true},
      {"\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9", false},  // only ASCII letters fold
  };
  for (const PatternCase& c : cases)
    EXPECT_EQ(MatchesFileNamePattern(UTF8Ref(std::string_view(c.name)), UTF8Ref(std::string_view(c.pattern))),
              c.matches)
        << c.name << " against " << c.pattern;
}

std::vector<std::string> Names(FileLoop& loop) {
  std::vector<std::string> names;
  for (; loop.HasCurrent(); loop.Next()) names.emplace_back(loop.CurrentName().View());
  std::sort(names.begin(), names.end());
  return names;
}

class FileLoopTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.Made());
    for (const char* name : {"page.htm", "page.html", "README", "a:b", "back\\slash"})
      WriteTestFile(dir_.Join(name), "x");
    ASSERT_EQ(::mkdir(dir_.Join("sub").c_str(), 0755), 0);
  }

  TemporaryDirectory dir_;
};

TEST_F(FileLoopTest, YieldsMatchingEntriesButNeverTheDotsOrBackslashNames) {
  FileLoop all(dir_.Location());
  EXPECT_TRUE(all.Initialized());
  EXPECT_EQ(Names(all), (std::vector<std::string>{"README", "a:b", "page.htm", "page.html", "sub"}));
  FileLoop htm(dir_.Location(), UTF8Ref("*.HTM"));
  EXPECT_EQ(Names(htm), (std::vector<std::string>{"page.htm"}));
  FileLoop empty(dir_.Location(), UTF8Ref(""));
  EXPECT_EQ(Names(empty).size(), 5u);
}

TEST_F(FileLoopTest, SkippingIllegalNamesCountsThem) {
  FileLoop loop(dir_.Location(), UTF8Ref("*.htm"), true);
  // The pattern is not tested with the option.
  EXPECT_EQ(Names(loop), (std::vector<std::string>{"README", "page.htm", "page.html", "sub"}));
  EXPECT_EQ(loop.SkippedCount(), 2u);
}

TEST_F(FileLoopTest, CurrentDescribesTheEntry) {
  FileLoop loop(dir_.Location(), UTF8Ref("sub"));
  ASSERT_TRUE(loop.HasCurrent());
  EXPECT_TRUE(loop.Current().IsDirectory());
  EXPECT_EQ(loop.Current().Location().Path().View(), dir_.Join("sub"));
  loop.Next();
  EXPECT_FALSE(loop.HasCurrent());
  EXPECT_THROW(loop.Current().Attributes(), FileItemError);
}

TEST_F(FileLoopTest, AMissingDirectoryOrAFileGivesAnUninitializedLoop) {
  for (const char* name : {"missing", "README"}) {
    FileLoop loop(dir_.Location(name));
    EXPECT_FALSE(loop.Initialized()) << name;
    EXPECT_FALSE(loop.HasCurrent()) << name;
    EXPECT_THROW(loop.Current(), FileLoopUninitialized) << name;
  }
  TemporaryDirectory empty;
  FileLoop loop(empty.Location());
  EXPECT_TRUE(loop.Initialized());
  EXPECT_FALSE(loop.HasCurrent());
}

}  // namespace
