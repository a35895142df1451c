#include "Shared/Portable/Files/FileName.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

TEST(FileName, AcceptsOrdinaryNamesAndGivesTheTextBack) {
  for (const std::string_view text : {"report.txt", "...", ".hidden", "a b", "CON", "ümlaut.log"}) {
    const FileName name{UTF8Ref(text)};
    EXPECT_FALSE(name.Empty()) << text;
    EXPECT_EQ(name.Text().View(), text);
  }
  EXPECT_EQ(FileName(UTF8Ref(std::string(256, 'n'))).Text().Length(), 256u);
}

TEST(FileName, EmptyAndOverlongTextsGiveTheEmptyName) {
  EXPECT_TRUE(FileName().Empty());
  EXPECT_TRUE(FileName(UTF8Ref("")).Empty());
  EXPECT_TRUE(FileName(UTF8Ref(std::string(257, 'n'))).Empty());
  // The length is checked before the bytes: an overlong name with a bad byte is not an error.
  EXPECT_TRUE(FileName(UTF8Ref(std::string(300, ':'))).Empty());
}

TEST(FileName, RefusesReservedNamesAndForbiddenBytes) {
  EXPECT_THROW(FileName(UTF8Ref(".")), IllegalFileNameReserved);
  EXPECT_THROW(FileName(UTF8Ref("..")), IllegalFileNameReserved);
  for (const std::string_view text : {"a:b", "a/b", "a\\b", "a*", "a?", "\"a\"", "<a", "a>", "a|b", "tab\there",
                                      "line\n", "\x1f"}) {
    EXPECT_THROW(FileName{UTF8Ref(text)}, IllegalFileName) << text;
  }
  EXPECT_THROW(FileName(UTF8Ref(std::string_view("a\0b", 3))), IllegalFileName);
}

TEST(FileName, KindComesFromTheTextAfterTheLastDot) {
  struct Case {
    std::string_view name;
    std::uint32_t kind;
  };
  const Case cases[] = {
      {"page.HTML", 4}, {"archive.tar.log", 6}, {"log", 13}, {".txt", 5}, {"notes.txt.bak", 13}, {"", 13},
  };
  for (const auto& c : cases) EXPECT_EQ(FileName(UTF8Ref(c.name)).Kind(), c.kind) << c.name;
}

}  // namespace
