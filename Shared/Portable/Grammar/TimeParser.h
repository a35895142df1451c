// The parser of the date texts: takes the tokens of a TimeLexer, maps them to
// the time grammars' terminals and drives a ProductionTrieParser over one of
// four grammars, whose actions fill a TimeRPNSemantics. Every token the
// grammar does not take (an unknown or too long word, a numeral of five or
// more digits, a byte other than , : + -) raises ParsingFailure.
#pragma once

#include "Shared/Portable/Grammar/ProductionTrieParser.h"
#include "Shared/Portable/Grammar/TimeLexer.h"

class TimeRPNSemantics;

// "[Tue, ]01 Jan 2019 10:00[:00] [+0000|-0500|GMT|Z]": the hour has two
// digits; a one-letter zone is taken but gives no zone.
const ProductionTrie& DateAndTimeTrie();
// "[Tue, ]01 Jan 2019".
const ProductionTrie& DateTrie();
// "9:00[:00]".
const ProductionTrie& TimeOfDayTrie();
// "9:00[:00] [+0000|-0500|GMT|Z]".
const ProductionTrie& ZonedTimeOfDayTrie();

class TimeParser : public TimeLexemeAcceptor {
public:
  // The trie and the semantics are not owned and must outlive the parser.
  TimeParser(const ProductionTrie& trie, TimeRPNSemantics& semantics) noexcept;

  bool IsAccepted() const noexcept { return parser_.IsAccepted(); }

private:
  void AcceptReservedWord(TokenExtent extent, TimeParsingAction action) override;
  void UnknownWord(TokenExtent extent, UTF8Ref text) override;
  void WordTooLong(TokenExtent extent) override;
  void AcceptOneDigit(std::uint32_t value) override;
  void AcceptTwoDigits(std::uint32_t value) override;
  void AcceptThreeDigits(std::uint32_t value) override;
  void AcceptFourDigits(std::uint32_t value) override;
  void AcceptLongNumeral() override;
  void AcceptCharacter(TokenExtent extent, std::uint8_t c) override;
  void Start() override;
  void End(std::uint32_t totalLength) override;

  void ShiftWithValue(GrammarSymbol terminal, std::int32_t value);

  ProductionTrieParser parser_;
  TimeRPNSemantics& semantics_;
};
