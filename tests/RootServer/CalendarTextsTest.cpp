#include "RootServer/CalendarTexts.h"
#include "RootServer/IntervalNumberCharacters.h"

#include <gtest/gtest.h>

#include <string>

TEST(CalendarTextsTest, TablesHoldTheMonthsInOrder) {
  std::string abbreviations;
  std::string numbers;
  for (const UTF8Ref text : MonthAbbreviations()) abbreviations.append(text.View()).append(" ");
  for (const UTF8Ref text : MonthNumberTexts()) numbers.append(text.View()).append(" ");
  EXPECT_EQ(abbreviations, "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec ");
  EXPECT_EQ(numbers, "01 02 03 04 05 06 07 08 09 10 11 12 ");
  EXPECT_EQ(&MonthAbbreviations(), &MonthAbbreviations());
}

TEST(CalendarTextsTest, IntervalNumbersAreDigitsAndThePoint) {
  std::string members;
  for (unsigned c = 0; c < 256; ++c)
    if (IntervalNumberCharacters().Contains(static_cast<unsigned char>(c))) members.push_back(static_cast<char>(c));
  EXPECT_EQ(members, ".0123456789");
}
