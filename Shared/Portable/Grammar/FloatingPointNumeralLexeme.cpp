#include "Shared/Portable/Grammar/FloatingPointNumeralLexeme.h"

void FloatingPointNumeralLexeme::Reset(std::uint32_t start) {
  (void)start;
  value_ = 0;
  scale_ = 1;
  inFraction_ = false;
}

void FloatingPointNumeralLexeme::Scan(TokenExtent soFar, ConstData& input) {
  (void)soFar;
  for (; input.begin < input.end; ++input.begin) {
    const std::uint8_t c = *input.begin;
    if (c >= '0' && c <= '9') {
      const double digit = c - '0';
      if (inFraction_) {
        scale_ /= 10;
        value_ += digit * scale_;
      } else {
        value_ = value_ * 10 + digit;
      }
    } else if (c == '.' && !inFraction_) {
      inFraction_ = true;
      scale_ = 1;
    } else {
      acceptor_.AcceptNumeral(value_);
      return;
    }
  }
}

void FloatingPointNumeralLexeme::Finish(TokenExtent extent) {
  (void)extent;
  acceptor_.AcceptNumeral(value_);
}
