// Tokenises a structured header value for a StructuredFieldReceiver: specials,
// atoms, quoted strings, domain literals and nested comments, blanks between
// tokens skipped. Tokens may span chunks. A byte that can begin no token (a
// control byte, CR, LF) raises InvalidMIMEData; an unterminated quoted
// string, literal or comment simply ends with the value.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"

#include <cstdint>

class StructuredFieldReceiver;

// A MIME header value breaks the grammar of its field.
class InvalidMIMEData : public DebuggableException {};

class StructuredFieldMaker : public DataReceiver {
public:
  StructuredFieldMaker() noexcept;
  explicit StructuredFieldMaker(StructuredFieldReceiver& target) noexcept;

  // Binds the receiver of the tokens; call before Start.
  void SetTarget(StructuredFieldReceiver& target) noexcept { target_ = &target; }

  void Start() override;
  void Receive(ConstData range) override;
  void End() override;

private:
  enum class State : std::uint8_t { BetweenTokens, Atom, QuotedString, Comment, DomainLiteral };

  // Ends the current token and returns to the space between tokens.
  void EndToken();

  StructuredFieldReceiver* target_ = nullptr;
  DataReceiver* token_;
  State state_ = State::BetweenTokens;
  bool escapePending_ = false;
  std::uint32_t commentDepth_ = 0;
};
