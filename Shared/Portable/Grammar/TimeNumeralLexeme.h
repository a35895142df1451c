// A run of decimal digits reported by its digit count, as the time grammars
// tell a day (one or two digits) from a year (four) by the width of a field.
// Leading zeros count: "0042" is four digits of value 42. The value is kept
// modulo 2^32, which only a numeral reported as long can reach.
#pragma once

#include "Shared/Portable/Grammar/Lexer.h"

class TimeNumeralLexemeAcceptor {
public:
  virtual ~TimeNumeralLexemeAcceptor() = default;
  virtual void AcceptOneDigit(std::uint32_t value) = 0;
  virtual void AcceptTwoDigits(std::uint32_t value) = 0;
  virtual void AcceptThreeDigits(std::uint32_t value) = 0;
  virtual void AcceptFourDigits(std::uint32_t value) = 0;
  // Five or more digits.
  virtual void AcceptLongNumeral() = 0;
};

class TimeNumeralLexeme : public Lexeme {
public:
  explicit TimeNumeralLexeme(TimeNumeralLexemeAcceptor& acceptor) noexcept : acceptor_(acceptor) {}

  void Reset(std::uint32_t start) override;
  void Scan(TokenExtent soFar, ConstData& input) override;
  void Finish(TokenExtent extent) override;

private:
  void Report();

  std::uint32_t value_ = 0;
  std::uint32_t digitCount_ = 0;
  TimeNumeralLexemeAcceptor& acceptor_;
};
