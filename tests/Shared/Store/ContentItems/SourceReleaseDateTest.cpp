#include "Shared/Store/ContentItems/SourceReleaseDate.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

TEST(SourceReleaseDate, ReadsBothForms) {
  struct Case {
    std::string_view text;
    std::optional<Date> date;
  };
  const std::vector<Case> cases = {
      {"07 Mar 2004", Date(7, 3, 2004)}, {"7 Mar 2004", Date(7, 3, 2004)}, {"31 Dec 1999", Date(31, 12, 1999)},
      {"07 mar 2004", std::nullopt},     {"07 Mar 04", std::nullopt},      {"3/7/2004", Date(7, 3, 2004)},
      {"12/31/1999", Date(31, 12, 1999)}, {"0/7/2004", std::nullopt},      {"3/255/2004", std::nullopt},
      {"3/7", std::nullopt},             {"", std::nullopt},               {"2004-03-07", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseSourceReleaseDate(UTF8Ref(c.text)), c.date) << c.text;
}

TEST(SourceReleaseDate, WritesMonthDayYearWithoutPadding) {
  EXPECT_EQ(FormatSourceReleaseDate(Date(7, 3, 2004)).View(), "3/7/2004");
  EXPECT_EQ(FormatSourceReleaseDate(Date(1, 1, 7)).View(), "1/1/7");
  EXPECT_EQ(ParseSourceReleaseDate(FormatSourceReleaseDate(Date(28, 2, 2024))), std::optional<Date>(Date(28, 2, 2024)));
}

}  // namespace
