#include "Shared/Store/Relevance/PropertyComparisonRelevance.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const IANANamedTextEncoding UTF8Encoding(UTF8Ref("UTF-8"));
const IANANamedTextEncoding Latin1(UTF8Ref("ISO-8859-1"));

TEST(PropertyComparisonRelevance, BothFormsForEveryComparison) {
  const struct {
    std::uint32_t comparison;
    const char* clause;
    const char* alternative;
  } cases[] = {
      {0, "exists (computer name) whose (it as string as lowercase contains \"ab%22\" as lowercase)",
       "exists (computer name) whose (it  as string as lowercase contains \"ab%22\" as lowercase)"},
      {1, "not exists (computer name) whose (it as string as lowercase contains \"ab%22\" as lowercase)",
       "not exists (computer name) whose (it  as string as lowercase contains \"ab%22\" as lowercase)"},
      {2, "exists (computer name) whose (it as string as lowercase = \"ab%22\" as lowercase)",
       "(computer name) as string as lowercase = \"ab%22\" as lowercase"},
      {3, "not exists (computer name) whose (it as string as lowercase = \"ab%22\" as lowercase)",
       "(computer name) as string as lowercase != \"ab%22\" as lowercase"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MakePropertyComparisonRelevance("computer name", c.comparison, "ab\"", UTF8Encoding).View(), c.clause);
    EXPECT_EQ(MakeAlternativePropertyComparisonRelevance("computer name", c.comparison, "ab\"", UTF8Encoding).View(),
              c.alternative);
  }
  for (std::uint32_t comparison : {4u, 5u, 7u, 0xFFFFFFFFu}) {
    EXPECT_THROW(MakePropertyComparisonRelevance("q", comparison, "x", UTF8Encoding), RequirementFailure);
    EXPECT_THROW(MakeAlternativePropertyComparisonRelevance("q", comparison, "x", UTF8Encoding), RequirementFailure);
  }
}

TEST(PropertyComparisonRelevance, SearchTextIsEscapedInTheGivenEncoding) {
  // "é%'\\" : the character takes one byte in Latin-1 and two in UTF-8.
  const UTF8Ref text("\xC3\xA9%'\\ {x}");
  EXPECT_EQ(QuoteRelevanceStringInEncoding(text, UTF8Encoding).View(), "\"%c3%a9%25%27%5c {x}\"");
  EXPECT_EQ(QuoteRelevanceStringInEncoding(text, Latin1).View(), "\"%e9%25%27%5c {x}\"");
  // A character the set cannot write becomes "?", never a raw byte.
  EXPECT_EQ(QuoteRelevanceStringInEncoding("\xE2\x82\xAC", Latin1).View(), "\"?\"");
  // The question text is not touched.
  EXPECT_EQ(MakePropertyComparisonRelevance("names of \"x\"", 2, "", Latin1).View(),
            "exists (names of \"x\") whose (it as string as lowercase = \"\" as lowercase)");
}

}  // namespace
