#include "Shared/Portable/Numbers/UserLocaleNumbers.h"

#include <gtest/gtest.h>

#include <locale.h>

#include <string>
#include <string_view>

namespace {

const NumberFormatRules kEnglish{"\3", UTF8Ref(","), UTF8Ref(".")};
const NumberFormatRules kGerman{"\3", UTF8Ref("."), UTF8Ref(",")};
const NumberFormatRules kIndian{"\3\2", UTF8Ref(","), UTF8Ref(".")};
const NumberFormatRules kOneGroup{"\3\x7f", UTF8Ref(","), UTF8Ref(".")};
const NumberFormatRules kUngrouped{"", UTF8Ref(""), UTF8Ref(".")};
const NumberFormatRules kNarrowSpace{"\3", UTF8Ref("\xe2\x80\xaf"), UTF8Ref(",")};

TEST(UserLocaleNumbers, GroupsRoundsAndSeparates) {
  struct Case {
    std::string_view numeral;
    unsigned fractionDigits;
    const NumberFormatRules& rules;
    std::string_view expected;
  } cases[] = {
      {"1234567", 0, kEnglish, "1,234,567"},
      {"123", 0, kEnglish, "123"},
      {"1234", 0, kEnglish, "1,234"},
      {"-1234567.891", 2, kEnglish, "-1,234,567.89"},
      {"999.995", 2, kEnglish, "1,000.00"},
      {"0.5", 0, kEnglish, "1"},
      {"-2.5", 0, kEnglish, "-3"},
      {"-0.004", 2, kEnglish, "0.00"},
      {"12", 3, kEnglish, "12.000"},
      {".5", 1, kEnglish, "0.5"},
      {"0071", 0, kEnglish, "71"},
      {"1234.5", 1, kGerman, "1.234,5"},
      {"1234567", 0, kIndian, "12,34,567"},
      {"1234567", 0, kOneGroup, "1234,567"},
      {"1234567", 0, kUngrouped, "1234567"},
      {"1234567.25", 1, kNarrowSpace, "1\xe2\x80\xaf" "234\xe2\x80\xaf" "567,3"},
      // What the formatter cannot read comes back unchanged.
      {"12a", 0, kEnglish, "12a"},
      {"+5", 0, kEnglish, "+5"},
      {"1,000", 0, kEnglish, "1,000"},
      {"-", 0, kEnglish, "-"},
      {"", 2, kEnglish, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatNumberWithRules(UTF8Ref(c.numeral), c.fractionDigits, c.rules).View(), c.expected) << c.numeral;
}

TEST(UserLocaleNumbers, ReadsTheNamedLocale) {
  EXPECT_EQ(FormatNumberForLocale("C", UTF8Ref("1234567.891"), 2).View(), "1234567.89");
  // A locale that cannot be loaded leaves the numeral as it was.
  EXPECT_EQ(FormatNumberForLocale("xx_NOWHERE.UTF-8", UTF8Ref("1234567.891"), 2).View(), "1234567.891");
}

TEST(UserLocaleNumbers, EnglishLocaleGroupsByThousands) {
  const locale_t english = newlocale(LC_NUMERIC_MASK, "en_US.UTF-8", locale_t(nullptr));
  if (english == locale_t(nullptr)) GTEST_SKIP() << "the locale en_US.UTF-8 is not installed on this machine";
  freelocale(english);
  EXPECT_EQ(FormatNumberForLocale("en_US.UTF-8", UTF8Ref("1234567"), 0).View(), "1,234,567");
  EXPECT_EQ(FormatNumberForLocale("en_US.UTF-8", UTF8Ref("-1234.5"), 2).View(), "-1,234.50");
}

TEST(UserLocaleNumbers, UnsignedKeepsItsDigitsUnderAnyLocale) {
  // The environment's locale decides the separators; the digits never change.
  std::string digits;
  const AutoUString<UTF8> formatted = FormatUnsignedForUserLocale(1234567);  // outlives the loop over its view
  for (char c : formatted.View())
    if (c >= '0' && c <= '9') digits += c;
  EXPECT_EQ(digits, "1234567");
  const AutoUString<UTF8> zero = FormatUnsignedForUserLocale(0);
  EXPECT_EQ(zero.View(), "0");
}

}  // namespace
