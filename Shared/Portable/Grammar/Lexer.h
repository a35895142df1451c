// The push-driven tokeniser of the small grammars (times, intervals, version
// vectors). A Lexer is a DataReceiver, so its text may arrive in pieces of any
// size: each token is handed to the Lexeme that its first byte selects, and a
// lexeme that reaches the end of a piece keeps its state for the next one, so
// every split of a text yields the same tokens.
#pragma once

#include "Shared/Portable/Pipeline/DataReceiver.h"

#include <cstdint>

// A token's place in the text: byte offsets from the start of the text, the
// end one past its last byte.
struct TokenExtent {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
};

// The parser side of a lexer's Start and End.
class EndLexemeAcceptor {
public:
  virtual ~EndLexemeAcceptor() = default;
  virtual void Start() {}
  // The text is over; totalLength is its length in bytes.
  virtual void End(std::uint32_t totalLength) = 0;
};

// A recogniser of one kind of token. It reports finished tokens to an
// acceptor of its own kind; the acceptor raises the grammar's errors.
class Lexeme {
public:
  virtual ~Lexeme() = default;
  // A new token begins at start: forget the previous one.
  virtual void Reset(std::uint32_t start) = 0;
  // Consumes the bytes at the front of input that belong to the token,
  // advancing input.begin. soFar runs from the token's start to the offset of
  // input.begin. On a byte that does not belong to the token, it reports the
  // token and returns without consuming that byte.
  virtual void Scan(TokenExtent soFar, ConstData& input) = 0;
  // The text ended inside the token: report it.
  virtual void Finish(TokenExtent extent) = 0;
};

class Lexer : public DataReceiver {
public:
  explicit Lexer(EndLexemeAcceptor& endAcceptor) noexcept : endAcceptor_(endAcceptor) {}
  ~Lexer() override = default;

  void Start() override;
  // Raises RequiredValueWouldOverflow when the text would grow beyond
  // 4294967295 bytes; nothing of that piece is tokenised then. Exceptions of
  // the acceptors pass through unchanged.
  void Receive(ConstData range) override;
  void End() override;

protected:
  // The lexeme for a token that starts with byte c. It must take at least
  // that byte into its token.
  virtual Lexeme& LexemeFor(std::uint8_t c) = 0;

private:
  Lexeme* current_ = nullptr;
  std::uint32_t tokenStart_ = 0;
  std::uint32_t total_ = 0;
  EndLexemeAcceptor& endAcceptor_;
};
