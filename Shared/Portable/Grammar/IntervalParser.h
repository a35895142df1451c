// Reads the tokens of an IntervalLexer by the interval grammar: an optional
// sign, then a number of days ("1.5 days"), a clock of hours, minutes and
// seconds ("03:00:00"), or both joined by a comma. Any other token raises
// ParsingFailure; the meaning goes to the semantics object.
#pragma once

#include "Shared/Portable/Grammar/IntervalAutomaton.h"
#include "Shared/Portable/Grammar/IntervalLexer.h"
#include "Shared/Portable/Grammar/ProductionTrieParser.h"

class IntervalParser : public IntervalLexemeAcceptor {
public:
  // The semantics object is not owned and must outlive the parser.
  explicit IntervalParser(IntervalRPNSemantics& semantics);

  void Start() override;
  void End(std::uint32_t totalLength) override;

  void AcceptReservedWord(TokenExtent extent, IntervalLanguage::PartOfSpeech word) override;
  void UnknownWord(TokenExtent extent, UTF8Ref text) override;
  void WordTooLong(TokenExtent extent) override;
  void AcceptNumeral(double value) override;
  void AcceptCharacter(TokenExtent extent, std::uint8_t c) override;

private:
  void ShiftWithoutValue(GrammarSymbol terminal);

  IntervalRPNSemantics& semantics_;
  ProductionTrieParser parser_;
};
