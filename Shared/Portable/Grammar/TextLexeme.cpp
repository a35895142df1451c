#include "Shared/Portable/Grammar/TextLexeme.h"

void TextLexeme::Reset(std::uint32_t start) { (void)start; }

void TextLexeme::Scan(TokenExtent soFar, ConstData& input) {
  const std::uint8_t* runEnd = input.begin;
  while (runEnd < input.end && set_.Contains(*runEnd)) ++runEnd;
  const TokenExtent extent{soFar.start, soFar.end + static_cast<std::uint32_t>(runEnd - input.begin)};
  const ConstData run(input.begin, runEnd);
  input.begin = runEnd;
  acceptor_.AcceptText(extent, UTF8Ref::FromData(run));
  if (runEnd < input.end) acceptor_.EndText(extent);
}

void TextLexeme::Finish(TokenExtent extent) { acceptor_.EndText(extent); }
