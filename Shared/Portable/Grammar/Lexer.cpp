#include "Shared/Portable/Grammar/Lexer.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"

#include <limits>

void Lexer::Start() {
  current_ = nullptr;
  tokenStart_ = 0;
  total_ = 0;
  endAcceptor_.Start();
}

void Lexer::Receive(ConstData range) {
  if (range.Empty()) return;
  // Checked before anything is reported, so no token ever carries a wrapped offset.
  if (range.Length() > std::numeric_limits<std::uint32_t>::max() - total_) throw RequiredValueWouldOverflow();

  const std::uint8_t* const pieceBegin = range.begin;
  const auto offsetOf = [&](const std::uint8_t* p) { return total_ + static_cast<std::uint32_t>(p - pieceBegin); };

  if (current_ != nullptr) current_->Scan(TokenExtent{tokenStart_, total_}, range);
  while (!range.Empty()) {
    current_ = &LexemeFor(*range.begin);
    tokenStart_ = offsetOf(range.begin);
    current_->Reset(tokenStart_);
    const std::uint8_t* const tokenBegin = range.begin;
    current_->Scan(TokenExtent{tokenStart_, tokenStart_}, range);
    // A lexeme that refuses the byte it was chosen for would stall the lexer.
    ORV_REQUIRE(range.begin != tokenBegin);
  }
  total_ += static_cast<std::uint32_t>(range.begin - pieceBegin);
}

void Lexer::End() {
  if (current_ != nullptr) {
    Lexeme* const last = current_;
    current_ = nullptr;
    last->Finish(TokenExtent{tokenStart_, total_});
  }
  endAcceptor_.End(total_);
}
