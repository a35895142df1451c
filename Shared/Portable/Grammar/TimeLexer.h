// The tokeniser of mail-style date texts ("Tue, 01 Jan 2019 10:00:00 +0000"):
// blanks separate tokens, letters form reserved words (day, month and zone
// names, any case), digits form numerals told apart by their width, and any
// other byte is a one-byte token. Words have at most three letters: "June" is
// reported as too long.
#pragma once

#include "Shared/Portable/Grammar/CharacterLexeme.h"
#include "Shared/Portable/Grammar/IgnoredTextLexeme.h"
#include "Shared/Portable/Grammar/ReservedWordLexeme.h"
#include "Shared/Portable/Grammar/TimeNumeralLexeme.h"

#include <cstdint>
#include <span>

// The meaning of a reserved word: its kind, which is also its terminal symbol
// in the time grammars, and its value (a weekday 0-6 from Sunday, a month
// 1-12, or a zone's offset in seconds east of UTC).
struct TimeParsingAction {
  std::uint32_t kind;
  std::int32_t value;
};

// The words of the date texts, lower case, sorted byte-wise.
std::span<const ReservedWord<TimeParsingAction>> TimeReservedWords() noexcept;

// The parser side of a TimeLexer.
class TimeLexemeAcceptor : public ReservedWordAcceptor<TimeParsingAction>,
                           public TimeNumeralLexemeAcceptor,
                           public CharacterLexemeAcceptor,
                           public EndLexemeAcceptor {};

class TimeLexer : public Lexer {
public:
  // The acceptor is not owned and must outlive the lexer.
  explicit TimeLexer(TimeLexemeAcceptor& acceptor);
  TimeLexer(const TimeLexer&) = delete;
  TimeLexer& operator=(const TimeLexer&) = delete;

protected:
  Lexeme& LexemeFor(std::uint8_t c) override;

private:
  std::uint8_t wordBuffer_[4];
  ReservedWordLexeme<TimeParsingAction> words_;
  TimeNumeralLexeme numerals_;
  IgnoredTextLexeme blanks_;
  CharacterLexeme characters_;
};
