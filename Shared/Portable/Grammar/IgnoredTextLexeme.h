// A run of bytes of one set (usually blanks) that separates tokens and is
// reported to no one.
#pragma once

#include "Shared/Portable/Ascii/CharacterClass.h"
#include "Shared/Portable/Grammar/Lexer.h"

class IgnoredTextLexeme : public Lexeme {
public:
  // The set is kept by reference and must outlive the lexeme.
  explicit IgnoredTextLexeme(const CharacterClass& set) noexcept : set_(set) {}

  void Reset(std::uint32_t start) override;
  void Scan(TokenExtent soFar, ConstData& input) override;
  void Finish(TokenExtent extent) override;

private:
  const CharacterClass& set_;
};
