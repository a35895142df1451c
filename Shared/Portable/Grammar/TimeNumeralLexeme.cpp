#include "Shared/Portable/Grammar/TimeNumeralLexeme.h"

#include <limits>

void TimeNumeralLexeme::Reset(std::uint32_t start) {
  (void)start;
  value_ = 0;
  digitCount_ = 0;
}

void TimeNumeralLexeme::Scan(TokenExtent soFar, ConstData& input) {
  (void)soFar;
  for (; input.begin < input.end; ++input.begin) {
    const std::uint8_t c = *input.begin;
    if (c < '0' || c > '9') {
      Report();
      return;
    }
    if (digitCount_ != std::numeric_limits<std::uint32_t>::max()) {
      ++digitCount_;
      value_ = value_ * 10u + (c - '0');
    }
  }
}

void TimeNumeralLexeme::Finish(TokenExtent extent) {
  (void)extent;
  Report();
}

void TimeNumeralLexeme::Report() {
  switch (digitCount_) {
    case 1: acceptor_.AcceptOneDigit(value_); break;
    case 2: acceptor_.AcceptTwoDigits(value_); break;
    case 3: acceptor_.AcceptThreeDigits(value_); break;
    case 4: acceptor_.AcceptFourDigits(value_); break;
    default: acceptor_.AcceptLongNumeral(); break;
  }
}
