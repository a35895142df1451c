#include "Shared/Portable/Grammar/TimeInterval.h"

#include "Shared/Portable/Ascii/ValueStack.h"
#include "Shared/Portable/Grammar/IntervalAutomaton.h"
#include "Shared/Portable/Grammar/IntervalLexer.h"
#include "Shared/Portable/Grammar/IntervalParser.h"
#include "Shared/Portable/Grammar/ProductionTrieParser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

struct ParseCase {
  std::string_view text;
  std::int64_t microseconds;
};

const ParseCase kParseCases[] = {
    {"2 days, 03:00:00", 183600000000},
    {"-1 day, 02:00:00", -93600000000},
    {"+1 day", 86400000000},
    {"1 day", 86400000000},
    {"1 days", 86400000000},
    {"2 DAY", 172800000000},
    {"1.5 days", 129600000000},
    {".5 Days", 43200000000},
    {"0 days", 0},
    {"00:00:00", 0},
    {"-00:00:00", 0},
    {"00:00:01.5", 1500000},
    {"00:90:00", 5400000000},
    {"1:2:3", 3723000000},
    {"36:00:00", 129600000000},
    {"0.5:0:0", 1800000000},
    {" \t2 days ,\r\n03:00:00 ", 183600000000},
    {"2days,03:00:00", 183600000000},
    // The fraction is summed in double arithmetic and the product truncated.
    {"00:00:01.001", 1000999},
    {"00:00:01.000001", 1000000},
    {"-00:00:01.5", -1500000},
    // Beyond the range of the result: its largest or smallest value.
    {"200000000 days", kMax},
    {"-200000000 days", kMin},
};

TEST(ParseTimeInterval, ReadsDaysClocksAndBoth) {
  for (const ParseCase& c : kParseCases) {
    EXPECT_EQ(ParseTimeInterval(c.text), c.microseconds) << c.text;
    EXPECT_EQ(TryParseTimeInterval(c.text), std::optional<std::int64_t>(c.microseconds)) << c.text;
  }
}

TEST(ParseTimeInterval, TextsOutsideTheGrammarRaiseParsingFailure) {
  const std::string_view texts[] = {
      "",
      "   ",
      "5",                 // day word required
      "10:00",             // seconds required
      "3 hrs",             // not a reserved word
      "3 hours",           // longer than any reserved word
      "day",               // number required
      "1 day 02:00:00",    // comma required
      "1 day,",            // clock required after the comma
      "02:00:00, 1 day",   // days first
      "1 day, 2 days",     //
      "1 day, -02:00:00",  // sign only in front
      "--1 day",           //
      "+-1 day",           //
      "1 day +",           //
      "1 2 3 4",           //
      "1 day; 02:00:00",   // unknown character
      "1:2:3:4",           //
      "1 day, 1:2:3 x",    //
      "1 # day",           //
  };
  for (std::string_view text : texts) {
    EXPECT_THROW(ParseTimeInterval(text), ParsingFailure) << '"' << text << '"';
    EXPECT_EQ(TryParseTimeInterval(text), std::nullopt) << '"' << text << '"';
  }
}

TEST(ParseTimeInterval, AFifthNumberInARowOverflowsTheValueStack) {
  EXPECT_THROW(ParseTimeInterval("1 2 3 4 5"), StackFull);
  EXPECT_EQ(TryParseTimeInterval("1 2 3 4 5"), std::nullopt);
}

// The seconds that the automaton holds after the pieces were parsed.
double SecondsOf(std::initializer_list<ConstData> pieces) {
  IntervalAutomaton automaton;
  IntervalParser parser(automaton);
  IntervalLexer lexer(parser);
  DataReceiver::ReceiveAllPieces(lexer, pieces);
  return automaton.Result();
}

// The lexer and the parser together give the same value however the text is
// cut into pieces.
TEST(ParseTimeInterval, EverySplitOfTheTextGivesTheSameValue) {
  for (const ParseCase& c : kParseCases) {
    const std::string_view text = c.text;
    const double whole = SecondsOf({ConstData(text)});
    for (std::size_t i = 0; i <= text.size(); ++i) {
      for (std::size_t j = i; j <= text.size(); ++j) {
        EXPECT_EQ(SecondsOf({ConstData(text.substr(0, i)), ConstData(text.substr(i, j - i)), ConstData(text.substr(j))}),
                  whole)
            << c.text << " cut at " << i << " and " << j;
      }
    }
  }
}

TEST(ParseTimeInterval, ParsesOnManyThreadsAtOnce) {
  std::vector<std::thread> threads;
  std::vector<std::int64_t> results(8, 0);
  for (std::size_t t = 0; t < results.size(); ++t)
    threads.emplace_back([&results, t] {
      for (int i = 0; i < 200; ++i) results[t] = ParseTimeInterval("2 days, 03:00:00");
    });
  for (std::thread& thread : threads) thread.join();
  for (std::int64_t r : results) EXPECT_EQ(r, 183600000000);
}

struct FormatCase {
  std::int64_t microseconds;
  const char* text;
};

const FormatCase kFormatCases[] = {
    {0, "00:00:00"},
    {86400000000, "1 day"},
    {93600000000, "1 day, 02:00:00"},
    {-93600000000, "-1 day, 02:00:00"},
    {172800000000, "2 days"},
    {183600000000, "2 days, 03:00:00"},
    {-86400000000, "-1 day"},
    {1500000, "00:00:01.500"},
    {-1500000, "-00:00:01.500"},
    {1000001, "00:00:01.000001"},
    {1, "00:00:00.000001"},
    {-1, "-00:00:00.000001"},
    {1000, "00:00:00.001"},
    {86399999999, "23:59:59.999999"},
    {86400000001, "1 day, 00:00:00.000001"},
    {3723000000, "01:02:03"},
    {kMax, "106751991 days, 04:00:54.775807"},
    {kMin, "-106751991 days, 04:00:54.775808"},
};

TEST(FormatTimeInterval, WritesDaysClockAndFraction) {
  for (const FormatCase& c : kFormatCases) EXPECT_EQ(FormatTimeInterval(c.microseconds).View(), c.text) << c.microseconds;
}

TEST(FormatTimeInterval, WholeSecondsReadBackExactly) {
  const std::int64_t values[] = {0,           1000000,         -1000000,         59000000,
                                 86400000000, 93600000000,     -93600000000,     183600000000,
                                 3723000000,  8639999000000,   -999999999000000, 106751991LL * 86400000000};
  for (std::int64_t v : values) EXPECT_EQ(ParseTimeInterval(FormatTimeInterval(v)), v) << v;
}

TEST(FormatTimeInterval, FractionsReadBackAtMostOneMicrosecondLow) {
  const std::int64_t values[] = {1500000, 1000001, 1001000, 123456789, -1000999, 93600000001, 86399999999};
  for (std::int64_t v : values) {
    const std::int64_t back = ParseTimeInterval(FormatTimeInterval(v));
    const std::int64_t magnitudeLoss = v < 0 ? back - v : v - back;
    EXPECT_TRUE(magnitudeLoss == 0 || magnitudeLoss == 1) << v << " came back as " << back;
  }
}

}  // namespace
