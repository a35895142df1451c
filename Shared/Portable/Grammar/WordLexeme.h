// A run of bytes of one set (usually letters), collected in a buffer that the
// concrete lexer provides, optionally through a filter (such as case
// lowering). A buffer of N bytes takes words of at most N-1 bytes; a longer
// word is reported as WordTooLong, however the text was split.
#pragma once

#include "Shared/Portable/Ascii/CharacterClass.h"
#include "Shared/Portable/Grammar/Lexer.h"
#include "Shared/Portable/Text/UStringRef.h"

class DataFilter;

class WordLexemeAcceptor {
public:
  virtual ~WordLexemeAcceptor() = default;
  // The text is valid only during the call.
  virtual void AcceptWord(TokenExtent extent, UTF8Ref text) = 0;
  virtual void WordTooLong(TokenExtent extent) = 0;
};

class WordLexeme : public Lexeme {
public:
  // The set, the buffer's storage and the filter (none when null) are kept and
  // must outlive the lexeme; a filter must map byte for byte and keep no state.
  WordLexeme(const CharacterClass& set, MutableData buffer, WordLexemeAcceptor& acceptor,
             DataFilter* filter = nullptr) noexcept
      : set_(set), buffer_(buffer), used_(0), filter_(filter), acceptor_(acceptor) {}

  void Reset(std::uint32_t start) override;
  void Scan(TokenExtent soFar, ConstData& input) override;
  void Finish(TokenExtent extent) override;

private:
  void AppendToBuffer(ConstData bytes);
  void ReportBuffered(TokenExtent extent);

  const CharacterClass& set_;
  MutableData buffer_;
  std::size_t used_;
  DataFilter* filter_;
  WordLexemeAcceptor& acceptor_;
};
