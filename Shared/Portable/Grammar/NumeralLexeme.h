// A run of decimal digits read as an unsigned 64-bit value. A numeral beyond
// 18446744073709551615 is still one token, reported as NumeralTooLarge.
#pragma once

#include "Shared/Portable/Grammar/Lexer.h"

class NumeralLexemeAcceptor {
public:
  virtual ~NumeralLexemeAcceptor() = default;
  virtual void AcceptNumeral(TokenExtent extent, std::uint64_t value) = 0;
  virtual void NumeralTooLarge(TokenExtent extent) = 0;
};

class NumeralLexeme : public Lexeme {
public:
  explicit NumeralLexeme(NumeralLexemeAcceptor& acceptor) noexcept : acceptor_(acceptor) {}

  void Reset(std::uint32_t start) override;
  void Scan(TokenExtent soFar, ConstData& input) override;
  void Finish(TokenExtent extent) override;

private:
  void Report(TokenExtent extent);

  std::uint64_t value_ = 0;
  bool overflow_ = false;
  NumeralLexemeAcceptor& acceptor_;
};
