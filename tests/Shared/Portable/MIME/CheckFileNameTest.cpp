#include "Shared/Portable/MIME/CheckFileName.h"

#include "Shared/Portable/Files/FileName.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

TEST(CheckFileNameTest, ReplacesTheNineIllegalCharacters) {
  struct Case {
    std::string_view text;
    std::string_view replaced;
  };
  const Case cases[] = {
      {"a:b?c", "a_b_c"},
      {"\"*/:<>?\\|", "_________"},
      {"tab\there\x01", "tab\there\x01"},  // control bytes are not among them
      {"caf\xc3\xa9 (1).txt", "caf\xc3\xa9 (1).txt"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReplaceIllegalFileNameCharacters(UTF8Ref(c.text), '_').View(), c.replaced) << c.text;
}

TEST(CheckFileNameTest, AcceptsOrdinaryNames) {
  for (std::string_view name : {"report.txt", "with space", "caf\xc3\xa9.txt", "..hidden", "a.b.c", "%41"})
    EXPECT_NO_THROW(CheckFileName(UTF8Ref(name))) << name;
  EXPECT_NO_THROW(CheckFileName(UTF8Ref(std::string(FileName::MaximumLength, 'x'))));
}

TEST(CheckFileNameTest, RefusesNamesThatCouldNotBeCreatedAsGiven) {
  const std::string_view refused[] = {
      "a:b?c",
      "dir/file",
      "..\\up",
      "pipe|",
      "tab\tinside",
      "line\nbreak",
      std::string_view("nul\0byte", 8),
      "del\x7f",
  };
  for (std::string_view name : refused) EXPECT_THROW(CheckFileName(UTF8Ref(name)), IllegalFileName) << name;
  EXPECT_THROW(CheckFileName(UTF8Ref(std::string(FileName::MaximumLength + 1, 'x'))), IllegalFileName);
  EXPECT_THROW(CheckFileName(UTF8Ref(".")), IllegalFileNameReserved);
  EXPECT_THROW(CheckFileName(UTF8Ref("..")), IllegalFileNameReserved);
}

}  // namespace
