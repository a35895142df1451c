#include "Shared/Portable/Grammar/IntervalLexer.h"

#include "Shared/Portable/Ascii/CaseLoweringFilter.h"

namespace {

using IntervalLanguage::PartOfSpeech;

// Sorted byte-wise.
constexpr ReservedWord<PartOfSpeech> kReservedWords[] = {
    {"day", IntervalLanguage::DayWord},
    {"days", IntervalLanguage::DayWord},
};

}  // namespace

IntervalLexer::IntervalLexer(IntervalLexemeAcceptor& acceptor)
    : Lexer(acceptor),
      wordBuffer_{},
      wordLexeme_(kReservedWords, LetterSet(), MutableData(wordBuffer_, sizeof wordBuffer_), acceptor,
                  &Ascii::CaseLoweringFilter::Instance()),
      numeralLexeme_(acceptor),
      blankLexeme_(WhitespaceSet()),
      characterLexeme_(acceptor) {}

Lexeme& IntervalLexer::LexemeFor(std::uint8_t c) {
  if (WhitespaceSet().Contains(c)) return blankLexeme_;
  if (LetterSet().Contains(c)) return wordLexeme_;
  if (DecimalDigitSet().Contains(c) || c == '.') return numeralLexeme_;
  return characterLexeme_;
}
