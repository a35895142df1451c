#include "Shared/Portable/Charsets/LocalCodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ConvertLocal8BitToUTF8, ConvertsFromTheLegacyCodePage) {
  struct Case {
    std::string_view bytes, utf8;
  } cases[] = {
      {"caf\xe9 \x80", "caf\xc3\xa9 \xe2\x82\xac"},  // "café €"
      {"", ""},
      {"plain ASCII", "plain ASCII"},
      {"\x81\x9f\xff", "\xc2\x81\xc5\xb8\xc3\xbf"},  // the code page maps every byte
      {std::string_view("a\0b", 3), std::string_view("a\0b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(ConvertLocal8BitToUTF8(ConstData(c.bytes)).View(), c.utf8) << c.bytes;
}

TEST(ConvertLocal8BitToUTF8, LongTextGrowsPastTheInlineBuffer) {
  const std::string bytes(100, '\x80');
  std::string expected;
  for (int i = 0; i < 100; ++i) expected += "\xe2\x82\xac";
  EXPECT_EQ(ConvertLocal8BitToUTF8(ConstData(bytes)).View(), expected);
}

TEST(ConvertLocal8BitToUTF8, UnmappedBytesBecomeReplacementCharacters) {
  // windows-1253 leaves 0xD2 unassigned.
  EXPECT_EQ(ConvertLocal8BitToUTF8(ConstData("a\xd2" "b\xd2\xd2"), "windows-1253").View(),
            "a\xef\xbf\xbd" "b\xef\xbf\xbd\xef\xbf\xbd");
  EXPECT_EQ(ConvertLocal8BitToUTF8(ConstData("\xe1"), "windows-1253").View(), "\xce\xb1");  // alpha
  // Where the converter's own substitute would be a control character.
  EXPECT_EQ(ConvertLocal8BitToUTF8(ConstData("x\xff"), "shift_jis").View(), "x\xef\xbf\xbd");
}

TEST(ConvertLocal8BitToUTF8, UnknownCodePageIsRefused) {
  EXPECT_THROW(ConvertLocal8BitToUTF8(ConstData("x"), "no-such-code-page"), LocalCodePageConversionFailed);
}

}  // namespace
