#include "Shared/Portable/Formatting/FormatUString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Formats through the variadic call with as many arguments as the case has;
// a failure comes back as the exception's class name text.
std::string Format(FormatInput input, const std::vector<std::string>& a) {
  try {
    switch (a.size()) {
      case 0: return FormatUString(input).ToStdString();
      case 1: return FormatUString(input, a[0]).ToStdString();
      case 2: return FormatUString(input, a[0], a[1]).ToStdString();
      case 3: return FormatUString(input, a[0], a[1], a[2]).ToStdString();
      default: ADD_FAILURE() << "no call for " << a.size() << " arguments"; return {};
    }
  } catch (const DebuggableException& e) {
    return e.what();
  }
}

TEST(FormatUString, ExpandsBindsAndRefuses) {
  struct Case {
    std::string format;
    std::vector<std::string> args;
    std::string expected;
  } cases[] = {
      {"Failed to unload dynamic library '{p}'", {"x.dll"}, "Failed to unload dynamic library 'x.dll'"},
      {"{_obrace}{param}{_cbrace}", {"abc"}, "{abc}"},
      {"a}b", {}, "a}b"},
      {"", {}, ""},
      {"{_tab}{_lf}{_cr}{_crlf}", {}, "\t\n\r\r\n"},
      {"{a}{b}{c}", {"1", "2", "3"}, "123"},
      {"{c} {a} {b}", {"1", "2", "3"}, "1 2 3"},
      {"{x} {x}", {"b", "a"}, "a a"},  // a repeated name writes its smallest value
      {"{a9_Z}", {"v"}, "v"},
      {"{9a}", {"v"}, "v"},  // the first character is not restricted
      {"{a} {b}", {"1"}, "class TooManyFormatArguments"},
      {"{a}", {"1", "2"}, "class TooFewFormatArguments"},
      {"{_lf}", {"1"}, "class TooFewFormatArguments"},  // reserved names take no argument
      {"{}", {}, "class ImproperFormatVariableName"},
      {"{a-b}", {"1"}, "class ImproperFormatVariableName"},
      {"{a\xc3\xa9}", {"1"}, "class ImproperFormatVariableName"},
      {"{_x}", {}, "class UndefinedFormatVariable"},
      {"{_Tab}", {}, "class UndefinedFormatVariable"},
      {"abc {a", {"1"}, "class BadFormatStringError"},
      {"{", {}, "class BadFormatStringError"},
      {"{{a}", {"1"}, "1"},  // no doubling escape: the name is "{a", whose first character is free
  };
  for (const Case& c : cases) EXPECT_EQ(Format(c.format, c.args), c.expected) << c.format;
}

TEST(FormatUString, ExpandsAnOverrideTextAgainstTheKeyBindings) {
  struct Case {
    std::string key, text;
    std::vector<std::string> args;
    std::string expected;
  } cases[] = {
      {"{a}/{b}", "{b}: {a}", {"1", "2"}, "2: 1"},
      {"{a}/{b}", "{a}{a}{_lf}", {"1", "2"}, "11\n"},
      {"{a}/{b}", "none", {"1", "2"}, "none"},
      {"{a}", "{c}", {"1"}, "class UndefinedFormatVariable"},
      {"{a}", "{}", {"1"}, "class ImproperFormatVariableName"},
      {"{a}", "{a", {"1"}, "class BadFormatStringError"},
      {"{a}", "{_nope}", {"1"}, "class UndefinedFormatVariable"},
      // The key decides the binding: its errors come first, whatever the text.
      {"{a}{b}", "{a}", {"1"}, "class TooManyFormatArguments"},
  };
  for (const Case& c : cases) EXPECT_EQ(Format(FormatInput(c.key, c.text), c.args), c.expected) << c.text;
}

TEST(FormatUString, TakesSeventeenArgumentsOfMixedTextTypes) {
  const std::string s = "s";
  const AutoUString<UTF8> owned(UTF8Ref("o"));
  auto result = FormatUString("{a}{b}{c}{d}{e}{f}{g}{h}{i}{j}{k}{l}{m}{n}{o}{p}{q}", "1", s, owned,
                              std::string_view("4"), "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16",
                              UTF8Ref("17"));
  EXPECT_EQ(result.ToStdString(), "1so45678910111213141516" "17");
}

TEST(FormatUString, LongOutputGrowsPastTheInlineBuffer) {
  const std::string value(300, 'v');
  auto result = FormatUString("<{a}|{a}>", value, value);
  EXPECT_EQ(result.ToStdString(), "<" + value + "|" + value + ">");
}

}  // namespace
