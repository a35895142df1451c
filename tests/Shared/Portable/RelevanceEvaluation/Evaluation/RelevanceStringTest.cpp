#include "Shared/Portable/RelevanceEvaluation/Evaluation/RelevanceString.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

struct PairCase {
  std::string_view a, b, expected;
};

TEST(RelevanceString, ConjunctionOfTwo) {
  const PairCase cases[] = {
      {" a ", " b ", "(a) AND (b)"},
      {"  TRUE \t", "x", "x"},
      {"x", "", "x"},
      {"x", " True ", "x"},
      {"true", "", ""},
      {"true", " y ", " y "},   // the kept operand is returned untrimmed
      {" y ", "\r\n", " y "},
      {"false", "true", "false"},
      {"truex", "a", "(truex) AND (a)"},
      {"a {b}", "c", "(a {b}) AND (c)"},  // braces in operands are not placeholders
      {"tr\xc3\xbc" "e", "b", "(tr\xc3\xbc" "e) AND (b)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MakeRelevanceConjunction(UTF8Ref(c.a), UTF8Ref(c.b)).View(), c.expected)
        << "'" << c.a << "' and '" << c.b << "'";
}

TEST(RelevanceString, DisjunctionOfTwo) {
  const PairCase cases[] = {
      {"False", "y", "y"},
      {"a", "b", "(a) OR (b)"},
      {" a\t", "FALSE ", " a\t"},
      {"", " b ", " b "},
      {"true", "false", "true"},
      {" a ", " b ", "(a) OR (b)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MakeRelevanceDisjunction(UTF8Ref(c.a), UTF8Ref(c.b)).View(), c.expected)
        << "'" << c.a << "' or '" << c.b << "'";
}

TEST(RelevanceString, ListForms) {
  struct Case {
    std::vector<std::string> texts;
    std::string_view conjunction, disjunction;
  } cases[] = {
      {{}, "false", "false"},
      {{"true"}, "true", "true"},
      {{" x "}, " x ", " x "},
      {{"x", "y"}, "(x) AND (y)", "(x) OR (y)"},
      {{"x", "y", "z"}, "(x) AND (y) AND (z)", "(x) OR (y) OR (z)"},
      // elements are neither trimmed nor dropped
      {{" true ", "", "false"}, "( true ) AND () AND (false)", "( true ) OR () OR (false)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MakeRelevanceConjunction(c.texts).View(), c.conjunction) << c.texts.size() << " texts";
    EXPECT_EQ(MakeRelevanceDisjunction(c.texts).View(), c.disjunction) << c.texts.size() << " texts";
  }
  const std::vector<UTF8Ref> refs{"a", "b"};
  EXPECT_EQ(MakeRelevanceConjunction(refs).View(), "(a) AND (b)");
}

TEST(RelevanceString, Wrappers) {
  EXPECT_EQ(MakeRelevanceNot("x").View(), "not (x)");
  EXPECT_EQ(ParenthesizeRelevance("x or y").View(), "(x or y)");
  EXPECT_EQ(MakeRelevanceAsString("version of client").View(), "(version of client) as string");
  EXPECT_EQ(MakeRelevanceExistsWhose("files", "name of it = \"a\"").View(),
            "exists (files) whose (name of it = \"a\")");
  EXPECT_EQ(MakeRelevanceIfThenElse("a", "b", "c").View(), "if (a) then (b) else (c)");
  EXPECT_EQ(MakeRelevanceNot("{x}").View(), "not ({x})");
  EXPECT_EQ(MakeRelevanceNot("").View(), "not ()");
}

TEST(RelevanceString, ExistsWrapper) {
  EXPECT_EQ(MakeRelevanceExistsWrapper("   ").View(), "");
  EXPECT_EQ(MakeRelevanceExistsWrapper("").View(), "");
  EXPECT_EQ(MakeRelevanceExistsWrapper(" \tx = 1\r\n").View(), "exists true whose (if true then (x = 1) else false)");
}

TEST(RelevanceString, EscapeAndQuote) {
  struct Case {
    std::string text, escaped;
  } cases[] = {
      {"", ""},
      {"plain text ~!#$&()*+,-./09:;<=>?@AZ[]^_`az{|}", "plain text ~!#$&()*+,-./09:;<=>?@AZ[]^_`az{|}"},
      {"\"% rest", "%22%25 rest"},
      {"it's a\\b", "it%27s a%5cb"},
      {"caf\xc3\xa9", "caf%c3%a9"},
      {std::string("\x00\x01\t\n\x1f\x7f\xff", 7), "%00%01%09%0a%1f%7f%ff"},
      {"%22", "%2522"},  // an escape already in the text is escaped again
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeRelevanceString(UTF8Ref(c.text)).View(), c.escaped) << c.text;
    EXPECT_EQ(EscapeRelevanceString(c.text.data(), c.text.data() + c.text.size()).View(), c.escaped) << c.text;
    const std::string quoted = "\"" + c.escaped + "\"";
    EXPECT_EQ(QuoteRelevanceString(UTF8Ref(c.text)).View(), quoted) << c.text;
    EXPECT_EQ(QuoteRelevanceString(c.text.data(), c.text.data() + c.text.size()).View(), quoted) << c.text;
  }
}

TEST(RelevanceString, Substitutions) {
  struct Case {
    std::string_view text;
    bool isSubstitution;
  } cases[] = {
      {"{x}", true},  {"{name of it}", true}, {"{}", false},  {"{", false},   {"", false},
      {"{{x}}", false}, {"{x}}", false},      {"{{x}", false}, {"x{y}", false}, {"{y}x", false},
      {"{a}b{c}", true},  // only the ends are looked at
  };
  for (const auto& c : cases) EXPECT_EQ(IsRelevanceSubstitution(c.text), c.isSubstitution) << c.text;

  EXPECT_EQ(GetRelevanceSubstitutionBody("{x}").View(), "x");
  EXPECT_EQ(GetRelevanceSubstitutionBody("{ a {b} c }").View(), " a {b} c ");
  for (std::string_view bad : {"{}", "{{x}}", "x", ""})
    EXPECT_THROW(GetRelevanceSubstitutionBody(bad), RequirementFailure) << bad;
}

TEST(RelevanceString, Braces) {
  struct Case {
    std::string_view plain, escaped;
  } cases[] = {
      {"a{b}c", "a{{b}}c"},
      {"", ""},
      {"none", "none"},
      {"{{}", "{{{{}}"},
      {"}{", "}}{{"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeRelevanceBraces(c.plain).View(), c.escaped) << c.plain;
    EXPECT_EQ(UnescapeRelevanceBraces(c.escaped).View(), c.plain) << c.escaped;
  }
  // Pairs are taken left to right without overlap: three braces keep one.
  EXPECT_EQ(UnescapeRelevanceBraces("{{{x}}}").View(), "{{x}}");
}

TEST(RelevanceString, BalancedParentheses) {
  struct Case {
    std::string_view text;
    bool balanced;
  } cases[] = {
      {"", true},
      {"(a) and (b)", true},
      {"((a) or (b))", true},
      {")(", false},
      {"(", false},
      {")", false},
      {"(a))(", false},
      {"(\")\")", true},          // a parenthesis inside a string literal does not count
      {"(\"(\"", false},
      {"\"(\"", true},
      {"(\"unclosed )", false},   // an unclosed literal swallows the rest
      {"(a /* ) */)", true},      // nor does one inside a comment
      {"/* ( */", true},
      {"(/* unclosed )", false},
      {"(a / b) * (c)", true},    // a lone slash or star starts nothing
      {"(/*/)", false},           // the comment's "*" cannot also close it
      {"(/**/)", true},
      {"(a /* \" */ )", true},    // a quote inside a comment starts no literal
      {"(\"/*\")", true},         // nor does a comment opener inside a literal
  };
  for (const auto& c : cases) EXPECT_EQ(HasBalancedParentheses(c.text), c.balanced) << c.text;
}

}  // namespace
