// A decimal numeral with an optional fraction: digits, ".", digits, either part
// possibly empty ("5.", ".5" and a lone "." are numerals). The value is
// accumulated digit by digit in double arithmetic, so a fraction such as .001
// may come out a little below its decimal value. A second "." ends the token.
#pragma once

#include "Shared/Portable/Grammar/Lexer.h"

class FloatingPointNumeralLexemeAcceptor {
public:
  virtual ~FloatingPointNumeralLexemeAcceptor() = default;
  virtual void AcceptNumeral(double value) = 0;
};

class FloatingPointNumeralLexeme : public Lexeme {
public:
  explicit FloatingPointNumeralLexeme(FloatingPointNumeralLexemeAcceptor& acceptor) noexcept
      : acceptor_(acceptor) {}

  void Reset(std::uint32_t start) override;
  void Scan(TokenExtent soFar, ConstData& input) override;
  void Finish(TokenExtent extent) override;

private:
  double value_ = 0;
  double scale_ = 1;
  bool inFraction_ = false;
  FloatingPointNumeralLexemeAcceptor& acceptor_;
};
