// A run of bytes of one set, reported without copying as the slices of each
// piece that it spans, then closed by EndText. A slice is valid only during
// the AcceptText call: an acceptor that keeps the text copies it.
#pragma once

#include "Shared/Portable/Ascii/CharacterClass.h"
#include "Shared/Portable/Grammar/Lexer.h"
#include "Shared/Portable/Text/UStringRef.h"

class TextLexemeAcceptor {
public:
  virtual ~TextLexemeAcceptor() = default;
  // The next slice of the token; extent runs from the token's start to the
  // end of the slice. A slice may be empty.
  virtual void AcceptText(TokenExtent extent, UTF8Ref piece) = 0;
  virtual void EndText(TokenExtent extent) { (void)extent; }
};

class TextLexeme : public Lexeme {
public:
  // The set is kept by reference and must outlive the lexeme.
  TextLexeme(const CharacterClass& set, TextLexemeAcceptor& acceptor) noexcept : set_(set), acceptor_(acceptor) {}

  void Reset(std::uint32_t start) override;
  void Scan(TokenExtent soFar, ConstData& input) override;
  void Finish(TokenExtent extent) override;

private:
  const CharacterClass& set_;
  TextLexemeAcceptor& acceptor_;
};
