#include "Shared/Portable/Dates/DayOfWeekFromName.h"

#include "Shared/Portable/Dates/CalendarTables.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(DayOfWeekFromName, ReadsTheNamesDayOfWeekNameWrites) {
  for (std::uint32_t day = 0; day < 7; ++day) EXPECT_EQ(DayOfWeekFromName(DayOfWeekName(day)), day);
}

TEST(DayOfWeekFromName, AnyOtherTextGivesSunday) {
  for (std::string_view text : {"Sunday", "sun", "", "SAT", "Mo", "Tues", "Sat "})
    EXPECT_EQ(DayOfWeekFromName(text), 0u) << text;
}

}  // namespace
