// The tokeniser of interval texts such as "2 days, 03:00:00": blanks are
// skipped, letters form (lower-cased) words of at most four letters that must
// be a reserved word, digits and "." form numerals, and any other byte is a
// token of its own.
#pragma once

#include "Shared/Portable/Grammar/CharacterLexeme.h"
#include "Shared/Portable/Grammar/FloatingPointNumeralLexeme.h"
#include "Shared/Portable/Grammar/IgnoredTextLexeme.h"
#include "Shared/Portable/Grammar/Lexer.h"
#include "Shared/Portable/Grammar/ProductionTrie.h"
#include "Shared/Portable/Grammar/ReservedWordLexeme.h"

namespace IntervalLanguage {

// The symbols of the interval grammar; a reserved word's value is its terminal.
enum PartOfSpeech : GrammarSymbol {
  Number = 0,  // carries its value
  DayWord = 1,
  Colon = 2,
  Comma = 3,
  Plus = 4,
  Minus = 5,
  Days = 6,
  Clock = 7,
  Body = 8,
  Goal = 9,
};

}  // namespace IntervalLanguage

// Everything an interval lexer reports to.
class IntervalLexemeAcceptor : public ReservedWordAcceptor<IntervalLanguage::PartOfSpeech>,
                               public FloatingPointNumeralLexemeAcceptor,
                               public CharacterLexemeAcceptor,
                               public EndLexemeAcceptor {};

class IntervalLexer : public Lexer {
public:
  // The acceptor is not owned and must outlive the lexer.
  explicit IntervalLexer(IntervalLexemeAcceptor& acceptor);

protected:
  Lexeme& LexemeFor(std::uint8_t c) override;

private:
  std::uint8_t wordBuffer_[5];
  ReservedWordLexeme<IntervalLanguage::PartOfSpeech> wordLexeme_;
  FloatingPointNumeralLexeme numeralLexeme_;
  IgnoredTextLexeme blankLexeme_;
  CharacterLexeme characterLexeme_;
};
