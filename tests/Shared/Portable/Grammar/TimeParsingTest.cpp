#include "Shared/Portable/Grammar/TimeParsing.h"

#include "Shared/Portable/Dates/DateFormatting.h"
#include "Shared/Portable/Grammar/TimeAutomaton.h"
#include "Shared/Portable/Grammar/TimeLexer.h"
#include "Shared/Portable/Grammar/TimeParser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string Text(const DateTime& t) { return std::string(FormatDateTime(t).View()); }
std::string Text(const TimeOfDay& t) { return std::string(FormatTimeOfDay(t).View()); }
std::string Text(const Date& d) { return std::string(FormatDateISO(d).View()); }
std::string Text(const ZonedTimeOfDay& z) { return Text(z.time) + " " + std::to_string(z.zone.seconds); }

// The result's text, or the class of the failure ("class NoTimeZone").
template <class Parse>
std::string Outcome(Parse parse) {
  try {
    return Text(parse());
  } catch (const DebuggableException& e) {
    return e.what();
  }
}

struct Case {
  std::string_view text;
  std::string_view expected;
};

TEST(ParseDateTime, ReadsMailStyleDates) {
  const Case cases[] = {
      {"Tue, 01 Jan 2019 10:00:00 +0000", "Tue, 01 Jan 2019 10:00:00 +0000"},
      {"tue, 01 jan 2019 10:00:00 GMT", "Tue, 01 Jan 2019 10:00:00 +0000"},
      {"TUE, 01 JAN 2019 10:00:00 gmt", "Tue, 01 Jan 2019 10:00:00 +0000"},
      {"Tue,01 Jan 2019 10:00:00 +0000", "Tue, 01 Jan 2019 10:00:00 +0000"},
      {" \t01\r\nJan  2019 10:00:00 ut ", "Tue, 01 Jan 2019 10:00:00 +0000"},
      {"01 Jan 99 10:00 EST", "Fri, 01 Jan 1999 10:00:00 -0500"},
      {"1 Jan 00 10:00 +0000", "Mon, 01 Jan 1900 10:00:00 +0000"},
      {"01 Jan 999 10:00 +0000", "Tue, 01 Jan 0999 10:00:00 +0000"},
      {"29 Feb 2020 23:59:59 -0530", "Sat, 29 Feb 2020 23:59:59 -0530"},
      {"01 Jan 2019 10:00 +0090", "Tue, 01 Jan 2019 10:00:00 +0130"},  // minutes above 59 just add
      {"Sun, 06 Jan 2019 00:00 -0000", "Sun, 06 Jan 2019 00:00:00 +0000"},
      {"31 Dec 2019 10:00 EDT", "Tue, 31 Dec 2019 10:00:00 -0400"},
      {"01 Jan 2019 10:00 CST", "Tue, 01 Jan 2019 10:00:00 -0600"},
      {"01 Jan 2019 10:00 CDT", "Tue, 01 Jan 2019 10:00:00 -0500"},
      {"01 Jan 2019 10:00 MST", "Tue, 01 Jan 2019 10:00:00 -0700"},
      {"01 Jan 2019 10:00 MDT", "Tue, 01 Jan 2019 10:00:00 -0600"},
      {"01 Jan 2019 10:00 PST", "Tue, 01 Jan 2019 10:00:00 -0800"},
      {"01 Jan 2019 10:00 PDT", "Tue, 01 Jan 2019 10:00:00 -0700"},
  };
  for (const auto& c : cases) EXPECT_EQ(Outcome([&] { return ParseDateTime(c.text); }), c.expected) << c.text;
}

TEST(ParseDateTime, RefusesTextsAndValuesItCannotTake) {
  const Case cases[] = {
      {"Wed, 01 Jan 2019 10:00:00 +0000", "class WrongDayOfWeek"},
      {"1 Jan 2019 10:00:00", "class NoTimeZone"},
      {"01 Jan 2019 10:00:00 Z", "class NoTimeZone"},  // a one-letter zone counts as none
      {"30 Feb 2020 10:00:00 +0000", "class NoSuchDate"},
      {"29 Feb 2019 10:00:00 +0000", "class NoSuchDate"},
      {"29 Feb 00 10:00:00 +0000", "class NoSuchDate"},  // 1900 was no leap year
      {"00 Jan 2019 10:00:00 +0000", "class NoSuchDate"},
      {"01 Jan 2019 24:00:00 +0000", "class NoSuchTimeOfDay"},
      {"01 Jan 2019 10:60 +0000", "class NoSuchTimeOfDay"},
      {"01 Jan 2019 10:00:60 +0000", "class NoSuchTimeOfDay"},
      // The date is checked first, then the time of day, then the weekday.
      {"Wed, 30 Feb 2020 24:00 +0000", "class NoSuchDate"},
      {"Wed, 01 Jan 2019 24:00 +0000", "class NoSuchTimeOfDay"},
      {"01 Jan 2019 10:00:00 UTC", "class ParsingFailure"},
      {"01 June 2019 10:00:00 +0000", "class ParsingFailure"},
      {"Tues, 01 Jan 2019 10:00:00 +0000", "class ParsingFailure"},
      {"01 Jan 2019 9:00:00 +0000", "class ParsingFailure"},
      {"01 Jan 2019 10:00:00 +0000 GMT", "class ParsingFailure"},
      {"01 Jan 2019 10:00:00 +000", "class ParsingFailure"},
      {"01 Jan 12019 10:00:00 +0000", "class ParsingFailure"},
      {"01.Jan 2019 10:00:00 +0000", "class ParsingFailure"},
      {"Tue 01 Jan 2019 10:00:00 +0000", "class ParsingFailure"},
      {"01 Jan 2019", "class ParsingFailure"},
      {"01 Jan 2019 10", "class ParsingFailure"},
      {"01 Jan 2019 10:00 J", "class ParsingFailure"},  // no letter J among the zones
      {"", "class ParsingFailure"},
      {"12 12 12 12 12 12 12", "class StackFull"},
  };
  for (const auto& c : cases) EXPECT_EQ(Outcome([&] { return ParseDateTime(c.text); }), c.expected) << c.text;
}

TEST(ParseDateTime, EveryOneLetterZoneButJIsTakenAndIgnored) {
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    for (char c : {letter, static_cast<char>(letter - 'a' + 'A')}) {
      const std::string text = std::string("01 Jan 2019 10:00 ") + c;
      EXPECT_EQ(Outcome([&] { return ParseDateTime(text); }), letter == 'j' ? "class ParsingFailure" : "class NoTimeZone")
          << text;
      if (letter != 'j') {
        EXPECT_EQ(Text(ParseDateTime(text, TimeZone(7200))), "Tue, 01 Jan 2019 10:00:00 +0200");
      }
    }
  }
}

TEST(ParseDateTime, DefaultZoneTakesTheInstantOrTheReading) {
  const TimeZone plusOne(3600);
  const Case cases[] = {
      {"1 Jan 2019 10:00:00", "Tue, 01 Jan 2019 10:00:00 +0100"},
      {"01 Jan 2019 10:00 z", "Tue, 01 Jan 2019 10:00:00 +0100"},
      {"Tue, 01 Jan 2019 10:00:00 +0000", "Tue, 01 Jan 2019 11:00:00 +0100"},
      {"31 Dec 2018 23:30 -0100", "Tue, 01 Jan 2019 01:30:00 +0100"},
      {"01 Jan 2019 00:30 EST", "Tue, 01 Jan 2019 06:30:00 +0100"},
      {"Wed, 01 Jan 2019 10:00:00", "class WrongDayOfWeek"},
      {"01 Jan 2019 10:00:00 UTC", "class ParsingFailure"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Outcome([&] { return ParseDateTime(c.text, plusOne); }), c.expected) << c.text;
}

TEST(ParseDate, ReadsADayMonthAndYearWithAnOptionalWeekday) {
  const Case cases[] = {
      {"Tue, 01 Jan 2019", "2019-01-01"},
      {"1 Jan 19", "1919-01-01"},
      {"29 feb 2020", "2020-02-29"},
      {"Jan 2019", "class ParsingFailure"},
      {"01 Jan 2019 10:00", "class ParsingFailure"},
      {"01 Jan", "class ParsingFailure"},
      {"Wed, 01 Jan 2019", "class WrongDayOfWeek"},
      {"31 Apr 2019", "class NoSuchDate"},
  };
  for (const auto& c : cases) EXPECT_EQ(Outcome([&] { return ParseDate(c.text); }), c.expected) << c.text;
}

TEST(ParseTimeOfDay, TakesOneOrTwoDigitHoursAndOptionalSeconds) {
  const Case cases[] = {
      {"9:00", "09:00:00"},
      {"09:05:30", "09:05:30"},
      {" 23:59:59 ", "23:59:59"},
      {"24:00", "class NoSuchTimeOfDay"},
      {"9:60", "class NoSuchTimeOfDay"},
      {"9:0", "class ParsingFailure"},
      {"9", "class ParsingFailure"},
      {"9:00 +0000", "class ParsingFailure"},
      {"9.00", "class ParsingFailure"},
  };
  for (const auto& c : cases) EXPECT_EQ(Outcome([&] { return ParseTimeOfDay(c.text); }), c.expected) << c.text;
}

TEST(ParseZonedTimeOfDay, ReadsTheZoneOrMovesToTheDefault) {
  const Case cases[] = {
      {"9:00 +0100", "09:00:00 3600"},
      {"23:00:00 EST", "23:00:00 -18000"},
      {"9:00 -0030", "09:00:00 -1800"},
      {"9:00", "class NoTimeZone"},
      {"9:00 Z", "class NoTimeZone"},
      {"25:00 +0000", "class NoSuchTimeOfDay"},
      {"9:00 UTC", "class ParsingFailure"},
  };
  for (const auto& c : cases) EXPECT_EQ(Outcome([&] { return ParseZonedTimeOfDay(c.text); }), c.expected) << c.text;

  const TimeZone plusOne(3600);
  const Case withDefault[] = {
      {"23:30 -0100", "01:30:00 3600"},  // wraps within the day
      {"00:30 +0200", "23:30:00 3600"},
      {"9:00", "09:00:00 3600"},
      {"9:00 m", "09:00:00 3600"},
      {"12:00:15 GMT", "13:00:15 3600"},
  };
  for (const auto& c : withDefault)
    EXPECT_EQ(Outcome([&] { return ParseZonedTimeOfDay(c.text, plusOne); }), c.expected) << c.text;
}

TEST(ParseCompactDateTime, ReadsDigitsAtFixedPlacesInTheGivenZone) {
  const TimeZone plusOne(3600);
  const Case cases[] = {
      {"20190101", "Tue, 01 Jan 2019 00:00:00 +0100"},
      {"2019010110", "Tue, 01 Jan 2019 10:00:00 +0100"},
      {"201901011030", "Tue, 01 Jan 2019 10:30:00 +0100"},
      {"20190101103045", "Tue, 01 Jan 2019 10:30:45 +0100"},
      {"201901011", "class InvalidTime"},
      {"", "class InvalidTime"},
      {"2019010110304500", "class InvalidTime"},
      {"2019ab01", "class NotANumeral"},
      {"20190101 9", "class NotANumeral"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Outcome([&] { return ParseCompactDateTime(c.text, plusOne); }), c.expected) << c.text;

  // The calendar is not consulted.
  EXPECT_FALSE(ParseCompactDateTime("20191301", plusOne).IsValid());
  EXPECT_FALSE(ParseCompactDateTime("20190132", plusOne).IsValid());
  EXPECT_FALSE(ParseCompactDateTime("2019-101", plusOne).IsValid());
  EXPECT_FALSE(ParseCompactDateTime("2019010125", plusOne).IsValid());
}

TEST(ParseDateTime, FormattedTextsReadBack) {
  for (std::int64_t seconds : {0LL, 1546336800LL, -1LL, 951782400LL, 4102444799LL, -2208988800LL}) {
    for (std::int32_t zone : {0, 3600, -18000, 19800}) {
      const DateTime t(seconds * 1000000, TimeZone(zone));
      const auto text = FormatDateTime(t);
      const DateTime back = ParseDateTime(text);
      EXPECT_EQ(Text(back), text.View());
      EXPECT_EQ(back.MicrosecondsSinceEpoch(), seconds * 1000000);
    }
  }
}

// The automaton's results as one text, after pushing the pieces through a
// lexer into a parser over the date-and-time grammar.
std::string ParseInPieces(const std::vector<std::string_view>& pieces) {
  TimeAutomaton automaton;
  TimeParser parser(DateAndTimeTrie(), automaton);
  TimeLexer lexer(parser);
  try {
    lexer.Start();
    for (std::string_view piece : pieces) lexer.Receive(UTF8Ref(piece).AsData());
    lexer.End();
  } catch (const DebuggableException& e) {
    return e.what();
  }
  return Text(automaton.GetDate()) + " " + Text(automaton.GetTimeOfDay()) + " " +
         std::to_string(automaton.GetZone().seconds) + (automaton.HasZone() ? " zoned" : " unzoned") +
         (automaton.WeekdayMatches() ? "" : " wrong weekday");
}

TEST(TimeParser, EverySplitOfATextParsesTheSame) {
  const std::string_view texts[] = {
      "Tue, 01 Jan 2019 10:00:00 +0000",
      "Wed, 01 jan 99 10:00 EST",
      "01 Jan 2019 10:00:00 z",
      "01 June 2019 10:00:00 +0000",
      "01 Jan 12019 10:00:00 +0000",
      "01 Jan 2019 10:00:00 +0000 GMT",
  };
  for (std::string_view text : texts) {
    const std::string whole = ParseInPieces({text});
    for (std::size_t i = 0; i <= text.size(); ++i) {
      for (std::size_t j = i; j <= text.size(); ++j) {
        ASSERT_EQ(ParseInPieces({text.substr(0, i), text.substr(i, j - i), text.substr(j)}), whole)
            << text << " cut at " << i << " and " << j;
      }
    }
  }
  EXPECT_EQ(ParseInPieces({"Tue, 01 Jan 2019 10:00:00 +0000"}), "2019-01-01 10:00:00 0 zoned");
  EXPECT_EQ(ParseInPieces({"Wed, 01 jan 99 10:00 EST"}), "1999-01-01 10:00:00 -18000 zoned wrong weekday");
}

TEST(TimeLexer, ReservedWordsAreSortedLowerCaseAndComplete) {
  const auto words = TimeReservedWords();
  EXPECT_EQ(words.size(), 54u);
  for (std::size_t i = 1; i < words.size(); ++i) EXPECT_LT(words[i - 1].word, words[i].word);
  for (const auto& entry : words) EXPECT_EQ(entry.word.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string_view::npos);
}

}  // namespace
