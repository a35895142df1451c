#include "Shared/Database/Queries/Results/ParsePropertyResult.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Stored {
  std::int32_t count;
  bool plural;
  bool failure;
  std::string text;
};

TEST(ParsePropertyResultTest, RefusesStoredFormsThatBreakTheRules) {
  const struct {
    Stored stored;
    const char* message;
  } cases[] = {
      {{0, false, false, ""}, "Invalid property result: !(isPlural || resultsCount == 1)"},
      {{2, false, false, "a\nb\n"}, "Invalid property result: !(isPlural || resultsCount == 1)"},
      {{0, true, true, ""}, "Invalid property result: !(!isFailure || resultsCount > 0)"},
      {{0, true, false, "a\n"}, "Invalid property result: !(!resultsCount == text.empty())"},
      {{1, false, false, ""}, "Invalid property result: !(!resultsCount == text.empty())"},
      {{1, false, false, "abc"}, "Invalid property result: !(!resultsCount || text.end()[-1] == '\\n')"},
      {{2, true, false, "a\nb\nc\n"}, "Invalid property result count"},
      {{2, true, false, "a\n"}, "Invalid property result count"},
      {{-1, true, false, "a\n"}, "Invalid property result count"},
  };
  for (const auto& c : cases) {
    PropertyResultValueSet set;
    try {
      ParsePropertyResult(c.stored.count, c.stored.plural, c.stored.failure, UTF8Ref(c.stored.text), set);
      ADD_FAILURE() << c.message;
    } catch (const PropertyResultInvalid& invalid) {
      EXPECT_STREQ(invalid.what(), c.message);
    }
    EXPECT_TRUE(set.empty()) << c.message;
  }
}

std::vector<std::pair<std::string, bool>> Values(const SharedPropertyResult& result) {
  std::vector<std::pair<std::string, bool>> values;
  for (const SharedPropertyResultValue& value : result->Values())
    values.emplace_back(std::string(value->Text().View()), value->IsFailure());
  return values;
}

TEST(ParsePropertyResultTest, MakesValuesFromTheLines) {
  PropertyResultValueSet set;
  const SharedPropertyResult empty = ParsePropertyResult(0, true, false, UTF8Ref(""), set);
  EXPECT_TRUE(empty->IsPlural());
  EXPECT_TRUE(empty->Values().empty());

  const SharedPropertyResult single = ParsePropertyResult(1, false, true, UTF8Ref("abc\n"), set);
  EXPECT_FALSE(single->IsPlural());
  EXPECT_TRUE(single->IsFailure());
  EXPECT_EQ(Values(single), (std::vector<std::pair<std::string, bool>>{{"abc", true}}));

  // A single value keeps inner line feeds; only the final one is dropped.
  const SharedPropertyResult pluralOne = ParsePropertyResult(1, true, false, UTF8Ref("a\nb\n"), set);
  EXPECT_TRUE(pluralOne->IsPlural());
  EXPECT_EQ(Values(pluralOne), (std::vector<std::pair<std::string, bool>>{{"a\nb", false}}));

  const SharedPropertyResult failed = ParsePropertyResult(3, true, true, UTF8Ref("x\n\nabc\n"), set);
  EXPECT_TRUE(failed->IsPlural());
  EXPECT_TRUE(failed->IsFailure());
  EXPECT_EQ(Values(failed), (std::vector<std::pair<std::string, bool>>{{"x", false}, {"", false}, {"abc", true}}));
  // The failed "abc" is the value of the single result above.
  EXPECT_EQ(failed->Values()[2], single->Values()[0]);
}

}  // namespace
