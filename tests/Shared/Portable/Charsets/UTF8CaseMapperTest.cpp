#include "Shared/Portable/Charsets/UTF8CaseMapper.h"

#include "Shared/Portable/Charsets/ICUResult.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UTF8CaseMapper, MapsAllOfUnicodeByTheRootLocale) {
  struct Case {
    std::string_view text, lower, upper;
  } cases[] = {
      {"", "", ""},
      {"MiXeD 123", "mixed 123", "MIXED 123"},
      {"\xc3\x84pfel", "\xc3\xa4pfel", "\xc3\x84PFEL"},                    // A with diaeresis
      {"\xce\xa3\xce\xbf\xcf\x86", "\xcf\x83\xce\xbf\xcf\x86", "\xce\xa3\xce\x9f\xce\xa6"},  // Greek
      {"stra\xc3\x9f" "e", "stra\xc3\x9f" "e", "STRASSE"},  // the upper form is longer
      {"I", "i", "I"},                                       // no Turkish dotless i in the root locale
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToLowerCaseUTF8(UTF8Ref(c.text)).View(), c.lower) << c.text;
    EXPECT_EQ(ToUpperCaseUTF8(UTF8Ref(c.text)).View(), c.upper) << c.text;
    const AutoUString<UTF8> owned(UTF8Ref(c.text));
    EXPECT_EQ(ToLowerCase(owned).View(), c.lower);
    EXPECT_EQ(ToUpperCase(owned).View(), c.upper);
  }
}

TEST(UTF8CaseMapper, OutputLongerThanTheInputGrowsTheBuffer) {
  // U+0390 (two bytes) becomes three code points in six bytes.
  std::string text, upper;
  for (int i = 0; i < 100; ++i) {
    text += "\xce\x90";
    upper += "\xce\x99\xcc\x88\xcc\x81";
  }
  EXPECT_EQ(ToUpperCaseUTF8(UTF8Ref(text)).View(), upper);
}

TEST(UTF8CaseMapper, LocaleRulesApply) {
  const UTF8CaseMapper turkish("tr");
  EXPECT_EQ(turkish.ToLower(UTF8Ref("I")).View(), "\xc4\xb1");  // dotless i
  EXPECT_EQ(turkish.ToUpper(UTF8Ref("i")).View(), "\xc4\xb0");  // capital I with dot
}

}  // namespace
