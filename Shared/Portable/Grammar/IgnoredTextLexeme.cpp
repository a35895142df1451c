#include "Shared/Portable/Grammar/IgnoredTextLexeme.h"

void IgnoredTextLexeme::Reset(std::uint32_t start) { (void)start; }

void IgnoredTextLexeme::Scan(TokenExtent soFar, ConstData& input) {
  (void)soFar;
  while (input.begin < input.end && set_.Contains(*input.begin)) ++input.begin;
}

void IgnoredTextLexeme::Finish(TokenExtent extent) { (void)extent; }
