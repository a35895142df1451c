#include "Shared/Portable/Grammar/CharacterLexeme.h"

void CharacterLexeme::Reset(std::uint32_t start) { (void)start; }

void CharacterLexeme::Scan(TokenExtent soFar, ConstData& input) {
  if (soFar.start < soFar.end || input.Empty()) return;
  const std::uint8_t c = *input.begin;
  acceptor_.AcceptCharacter(TokenExtent{soFar.end, soFar.end + 1}, c);
  ++input.begin;
}

void CharacterLexeme::Finish(TokenExtent extent) { (void)extent; }
