#include "Shared/Portable/Grammar/NumeralLexeme.h"

#include <limits>

void NumeralLexeme::Reset(std::uint32_t start) {
  (void)start;
  value_ = 0;
  overflow_ = false;
}

void NumeralLexeme::Scan(TokenExtent soFar, ConstData& input) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  const std::uint8_t* const runBegin = input.begin;
  for (; input.begin < input.end; ++input.begin) {
    const std::uint8_t c = *input.begin;
    if (c < '0' || c > '9') {
      Report(TokenExtent{soFar.start, soFar.end + static_cast<std::uint32_t>(input.begin - runBegin)});
      return;
    }
    const unsigned digit = c - '0';
    if (value_ > (kMax - digit) / 10)
      overflow_ = true;
    else
      value_ = value_ * 10 + digit;
  }
}

void NumeralLexeme::Finish(TokenExtent extent) { Report(extent); }

void NumeralLexeme::Report(TokenExtent extent) {
  if (overflow_)
    acceptor_.NumeralTooLarge(extent);
  else
    acceptor_.AcceptNumeral(extent, value_);
}
