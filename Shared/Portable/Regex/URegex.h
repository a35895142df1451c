// A Perl-syntax regular expression over UTF-8 text. Pattern and subjects are
// matched in the deployment's content character set (so "." is one character
// of a single-byte set; characters the set lacks become "?"), and sub-match
// texts come back as UTF-8. Matches needs the whole subject to match.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstddef>
#include <memory>

// A sub-match was asked for before a successful match.
class URegexNotInitializedError : public DebuggableException {};

// The pattern does not compile; the message is the regex engine's reason.
class URegexBadPattern : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};

// Matching gave up because the pattern backtracks too much on the subject
// (as "(a+)+b" does on a long run of "a"), rather than run for ever.
class URegexTooComplex : public DebuggableException {};

class URegex {
public:
  // `matchFlags` are the regex engine's match flags (0: the default).
  explicit URegex(UTF8Ref pattern, unsigned matchFlags = 0);
  URegex(URegex&&) noexcept;
  URegex& operator=(URegex&&) noexcept;
  ~URegex();

  // True when the whole subject matches. The subject and the sub-matches are
  // kept for Group until the next call; a failed match leaves none.
  bool Matches(UTF8Ref subject);

  // The text of sub-match `index` of the last successful match (0: the whole
  // match); an index beyond the expression's groups, or a group that did not
  // take part, gives empty text.
  AutoUString<UTF8> Group(std::size_t index) const;

private:
  struct State;
  std::unique_ptr<State> state_;
};
