// A token of exactly one byte (punctuation, signs): two such bytes in a row
// are two tokens.
#pragma once

#include "Shared/Portable/Grammar/Lexer.h"

class CharacterLexemeAcceptor {
public:
  virtual ~CharacterLexemeAcceptor() = default;
  // extent covers the one byte c.
  virtual void AcceptCharacter(TokenExtent extent, std::uint8_t c) = 0;
};

class CharacterLexeme : public Lexeme {
public:
  explicit CharacterLexeme(CharacterLexemeAcceptor& acceptor) noexcept : acceptor_(acceptor) {}

  void Reset(std::uint32_t start) override;
  void Scan(TokenExtent soFar, ConstData& input) override;
  // The byte was reported when it was scanned.
  void Finish(TokenExtent extent) override;

private:
  CharacterLexemeAcceptor& acceptor_;
};
