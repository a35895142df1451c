#include "Shared/Portable/Charsets/CodePageConversion.h"

#include "Shared/Portable/Charsets/CodePageTable.h"
#include "Shared/Portable/Charsets/LocalCodePage.h"
#include "Shared/Portable/Registry/RegistryValues.h"
#include "Shared/Portable/Settings/ConfigurationString.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Support/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using namespace std::string_view_literals;

// The legacy code page is a setting; each test gets a hive of its own, in
// which it is absent until a test writes it.
class CodePageConversion : public testing::Test {
protected:
  static void ConfigureLegacyCodePage(std::string_view name) {
    const ConfigurationString setting(ConfigurationScope::CompanyKey, UTF8Ref(), UTF8Ref(), UTF8Ref("LegacyCodePage"),
                                      UTF8Ref());
    const ConfigurationLocation& at = setting.Location();
    ASSERT_TRUE(WriteRegistryString(HKEY_LOCAL_MACHINE, at.keyPath, at.valueName, UTF8Ref(name)));
  }

  TemporaryDirectory directory_;
  ScopedEnvironmentVariable hive_{"ORV_REGISTRY", directory_.Join("registry.db")};
};

TEST_F(CodePageConversion, LegacyCodePageIsWindows1252UnlessConfigured) {
  EXPECT_EQ(ANSICodePageName().View(), "windows-1252");
  EXPECT_EQ(ANSICodePage(), 1252u);
  EXPECT_EQ(ANSICodePageEncoding().Name().View(), "Windows-1252");  // as the table spells it

  ConfigureLegacyCodePage("windows-1251");
  EXPECT_EQ(ANSICodePageName().View(), "windows-1251");
  EXPECT_EQ(ANSICodePage(), 1251u);
  EXPECT_EQ(ANSICodePageEncoding().Name().View(), "windows-1251");
  EXPECT_EQ(WideToLocal8Bit(UStringRef<UTF16>(u"\u0416\u20ac"sv)).View(), "\xc6\x88"sv);
  EXPECT_EQ(Local8BitToWide(ConstData("\xc6\x88"sv)).View(), u"\u0416\u20ac"sv);
  EXPECT_EQ(ConvertUTF8ToLocal8Bit(UTF8Ref("\xd0\x96\xc3\xa9"sv)).View(), "\xc6?"sv);
  EXPECT_EQ(ConvertLocal8BitToUTF8(ConstData("\xc6"sv)).View(), "\xd0\x96"sv);

  ConfigureLegacyCodePage("no-such-code-page");
  EXPECT_THROW(WideToLocal8Bit(UStringRef<UTF16>(u"x"sv)), LocalCodePageConversionFailed);
  EXPECT_THROW(Local8BitToWide(ConstData("x"sv)), LocalCodePageConversionFailed);
  EXPECT_THROW(ANSICodePage(), WindowsPlatform::UnknownEncoding);
}

TEST_F(CodePageConversion, LegacyCodePageToAndFromUTF16) {
  struct Case {
    std::string_view local;
    std::u16string_view wide;
  } cases[] = {
      {""sv, u""sv},
      {"caf\xe9 \x80"sv, u"caf\u00e9 \u20ac"sv},
      {"\x8a\x9f\xff"sv, u"\u0160\u0178\u00ff"sv},
      {"\x81\x8d"sv, u"\u0081\u008d"sv},  // the code page's unassigned bytes keep their values
      {"a\0b"sv, u"a\0b"sv},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Local8BitToWide(ConstData(c.local)).View(), c.wide) << testing::PrintToString(c.local);
    EXPECT_EQ(WideToLocal8Bit(UStringRef<UTF16>(c.wide)).View(), c.local) << testing::PrintToString(c.local);
  }
}

TEST_F(CodePageConversion, EveryByteSurvivesTheRoundTrip) {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  const auto wide = Local8BitToWide(ConstData(bytes));
  EXPECT_EQ(wide.Length(), 256u);
  EXPECT_EQ(WideToLocal8Bit(wide.Ref()).View(), bytes);
}

TEST_F(CodePageConversion, WhatTheCodePageCannotWriteBecomesAQuestionMark) {
  struct Case {
    std::u16string_view wide;
    std::string_view local;
  } cases[] = {
      {u"\u0100x"sv, "?x"sv},
      {u"\u4e2d\u6587"sv, "??"sv},
      {u"a\xd800" "b"sv, "a?b"sv},  // an unpaired surrogate too
      {u"\xd83d\xde00"sv, "?"sv},   // one character, one mark
  };
  for (const auto& c : cases) EXPECT_EQ(WideToLocal8Bit(UStringRef<UTF16>(c.wide)).View(), c.local);
}

TEST_F(CodePageConversion, UTF8ToTheLegacyCodePageGoesThroughUTF16) {
  struct Case {
    std::string_view utf8, local;
  } cases[] = {
      {""sv, ""sv},
      {"caf\xc3\xa9 \xe2\x82\xac"sv, "caf\xe9 \x80"sv},
      {"\xe4\xb8\xad!"sv, "?!"sv},
      {"\xc0\x80"sv, "??"sv},  // ill-formed UTF-8 is replaced, then unwritable
  };
  for (const auto& c : cases) EXPECT_EQ(ConvertUTF8ToLocal8Bit(UTF8Ref(c.utf8)).View(), c.local);
}

TEST_F(CodePageConversion, LongTextIsSizedExactly) {
  const std::u16string wide(300, u'\u20ac');
  const auto local = WideToLocal8Bit(UStringRef<UTF16>(wide));
  EXPECT_EQ(local.View(), std::string(300, '\x80'));
  EXPECT_EQ(local.Capacity(), 300u);
  EXPECT_EQ(Local8BitToWide(local.Ref().AsData()).View(), wide);
}

TEST(PlainUTF16Conversion, NeverRefusesText) {
  EXPECT_EQ(UTF8ToWide(UTF8Ref("\xc3\xa9\xc0"sv)).View(), u"\u00e9\xfffd"sv);
  EXPECT_EQ(WideToUTF8(UStringRef<UTF16>(u"\u00e9\xdc00"sv)).View(), "\xc3\xa9\xef\xbf\xbd"sv);
}

}  // namespace
