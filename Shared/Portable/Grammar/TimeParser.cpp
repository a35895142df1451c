#include "Shared/Portable/Grammar/TimeParser.h"

#include "Shared/Portable/Grammar/TimeAutomaton.h"

namespace {

// Terminals; a reserved word's kind is its terminal.
enum : GrammarSymbol {
  WEEKDAY = 0,
  MONTH = 1,
  D1 = 2,  // numerals of one to four digits
  D2 = 3,
  D3 = 4,
  D4 = 5,
  ZONE = 6,
  MILITARY = 7,
  COMMA = 8,
  COLON = 9,
  PLUS = 10,
  MINUS = 11,
};

// Nonterminals (17 is not used).
enum : GrammarSymbol {
  Clock = 12,
  TimeOfDaySymbol = 13,
  MonthYear = 14,
  DayDate = 15,
  DateSymbol = 16,
  Goal = 18,
};

SemanticAction Act(void (TimeRPNSemantics::*operation)()) noexcept { return ActionOf(operation); }

// Throughout, a longer alternative is registered before a shorter one with
// the same beginning, so the parser prefers it while the text allows.

void AddDayDate(ProductionTrie& trie) {
  trie.AddProduction(MonthYear, {MONTH, D4});
  trie.AddProduction(MonthYear, {MONTH, D3});
  trie.AddProduction(MonthYear, {MONTH, D2}, Act(&TimeRPNSemantics::AddCentury));
  trie.AddProduction(DayDate, {D1, MonthYear}, Act(&TimeRPNSemantics::MakeDate));
  trie.AddProduction(DayDate, {D2, MonthYear}, Act(&TimeRPNSemantics::MakeDate));
}

// The clock with the hour of one or two digits, and the time of day under the
// given symbol.
void AddTimeOfDay(ProductionTrie& trie, GrammarSymbol timeOfDay) {
  trie.AddProduction(Clock, {D1, COLON, D2});
  trie.AddProduction(Clock, {D2, COLON, D2});
  trie.AddProduction(timeOfDay, {Clock, COLON, D2}, Act(&TimeRPNSemantics::SetTimeHMS));
  trie.AddProduction(timeOfDay, {Clock}, Act(&TimeRPNSemantics::SetTimeHM));
}

void AddDateAndTimeGrammar(ProductionTrie& trie) {
  trie.AddProduction(Clock, {D2, COLON, D2});
  trie.AddProduction(TimeOfDaySymbol, {Clock, COLON, D2}, Act(&TimeRPNSemantics::SetTimeHMS));
  trie.AddProduction(TimeOfDaySymbol, {Clock}, Act(&TimeRPNSemantics::SetTimeHM));
  AddDayDate(trie);
  trie.AddProduction(DateSymbol, {WEEKDAY, COMMA, DayDate}, Act(&TimeRPNSemantics::CheckWeekday));
  trie.AddProduction(DateSymbol, {DayDate});
  trie.AddProduction(Goal, {DateSymbol, TimeOfDaySymbol, PLUS, D4}, Act(&TimeRPNSemantics::SetZonePlus));
  trie.AddProduction(Goal, {DateSymbol, TimeOfDaySymbol, MINUS, D4}, Act(&TimeRPNSemantics::SetZoneMinus));
  trie.AddProduction(Goal, {DateSymbol, TimeOfDaySymbol, ZONE}, Act(&TimeRPNSemantics::SetZone));
  // A one-letter zone is taken and ignored: the text counts as having no zone.
  trie.AddProduction(Goal, {DateSymbol, TimeOfDaySymbol, MILITARY});
  trie.AddProduction(Goal, {DateSymbol, TimeOfDaySymbol});
}

void AddDateGrammar(ProductionTrie& trie) {
  AddDayDate(trie);
  trie.AddProduction(Goal, {WEEKDAY, COMMA, DayDate}, Act(&TimeRPNSemantics::CheckWeekday));
  trie.AddProduction(Goal, {DayDate});
}

void AddTimeOfDayGrammar(ProductionTrie& trie) {
  AddTimeOfDay(trie, Goal);
}

void AddZonedTimeOfDayGrammar(ProductionTrie& trie) {
  AddTimeOfDay(trie, TimeOfDaySymbol);
  trie.AddProduction(Goal, {TimeOfDaySymbol, PLUS, D4}, Act(&TimeRPNSemantics::SetZonePlus));
  trie.AddProduction(Goal, {TimeOfDaySymbol, MINUS, D4}, Act(&TimeRPNSemantics::SetZoneMinus));
  trie.AddProduction(Goal, {TimeOfDaySymbol, ZONE}, Act(&TimeRPNSemantics::SetZone));
  trie.AddProduction(Goal, {TimeOfDaySymbol, MILITARY});
  trie.AddProduction(Goal, {TimeOfDaySymbol});
}

// A grammar's trie, filled by its registration function.
struct BuiltTrie {
  ProductionTrie trie{Goal};
  explicit BuiltTrie(void (*addGrammar)(ProductionTrie&)) { addGrammar(trie); }
};

}  // namespace

// Each trie is built once, on first use (the initialisation is thread-safe),
// and only read afterwards.
const ProductionTrie& DateAndTimeTrie() {
  static const BuiltTrie built(AddDateAndTimeGrammar);
  return built.trie;
}

const ProductionTrie& DateTrie() {
  static const BuiltTrie built(AddDateGrammar);
  return built.trie;
}

const ProductionTrie& TimeOfDayTrie() {
  static const BuiltTrie built(AddTimeOfDayGrammar);
  return built.trie;
}

const ProductionTrie& ZonedTimeOfDayTrie() {
  static const BuiltTrie built(AddZonedTimeOfDayGrammar);
  return built.trie;
}

TimeParser::TimeParser(const ProductionTrie& trie, TimeRPNSemantics& semantics) noexcept
    : parser_(trie, semantics), semantics_(semantics) {}

void TimeParser::ShiftWithValue(GrammarSymbol terminal, std::int32_t value) {
  parser_.Shift(terminal);
  semantics_.Push(value);
  parser_.CompleteShift();
}

void TimeParser::AcceptReservedWord(TokenExtent, TimeParsingAction action) { ShiftWithValue(action.kind, action.value); }

void TimeParser::UnknownWord(TokenExtent, UTF8Ref) { throw ParsingFailure(); }

void TimeParser::WordTooLong(TokenExtent) { throw ParsingFailure(); }

// Numerals of at most four digits: their values fit the semantics' 32 bits.
void TimeParser::AcceptOneDigit(std::uint32_t value) { ShiftWithValue(D1, static_cast<std::int32_t>(value)); }

void TimeParser::AcceptTwoDigits(std::uint32_t value) { ShiftWithValue(D2, static_cast<std::int32_t>(value)); }

void TimeParser::AcceptThreeDigits(std::uint32_t value) { ShiftWithValue(D3, static_cast<std::int32_t>(value)); }

void TimeParser::AcceptFourDigits(std::uint32_t value) { ShiftWithValue(D4, static_cast<std::int32_t>(value)); }

void TimeParser::AcceptLongNumeral() { throw ParsingFailure(); }

void TimeParser::AcceptCharacter(TokenExtent, std::uint8_t c) {
  GrammarSymbol terminal = 0;
  switch (c) {
    case ',': terminal = COMMA; break;
    case ':': terminal = COLON; break;
    case '+': terminal = PLUS; break;
    case '-': terminal = MINUS; break;
    default: throw ParsingFailure();
  }
  parser_.Shift(terminal);
  parser_.CompleteShift();
}

void TimeParser::Start() { parser_.Start(); }

void TimeParser::End(std::uint32_t) { parser_.End(); }
