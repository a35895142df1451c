#include "Shared/Portable/MIME/StructuredFieldMaker.h"

#include "Shared/Portable/Ascii/CharacterClass.h"
#include "Shared/Portable/MIME/StructuredFieldReceiver.h"
#include "Shared/Portable/Pipeline/IgnoreDataReceiver.h"

namespace {

constexpr CharacterClass MakeSet(const char* bytes) {
  CharacterClass set;
  for (; *bytes != 0; ++bytes) set.Add(static_cast<unsigned char>(*bytes));
  return set;
}

constexpr CharacterClass LinearWhiteSpace = MakeSet("\t ");
// The RFC 822 specials but the three openers, which begin tokens of their own.
constexpr CharacterClass GenericSpecials = MakeSet("),.:;<>@\\]");
// Every byte from 0x21 up, 0x7F and all non-ASCII bytes included, but the
// specials and the openers.
constexpr CharacterClass AtomCharacters =
    CharacterClass().AddRange(0x21, 0xFF).Complement().AddAll(MakeSet("\"(),.:;<>@[\\]")).Complement();

}  // namespace

StructuredFieldMaker::StructuredFieldMaker() noexcept : token_(&GetIgnoreDataReceiver()) {}

StructuredFieldMaker::StructuredFieldMaker(StructuredFieldReceiver& target) noexcept
    : target_(&target), token_(&GetIgnoreDataReceiver()) {}

void StructuredFieldMaker::Start() {
  token_ = &GetIgnoreDataReceiver();
  escapePending_ = false;
  commentDepth_ = 0;
  state_ = State::BetweenTokens;
  target_->Start();
}

void StructuredFieldMaker::EndToken() {
  DataReceiver* token = token_;
  token_ = &GetIgnoreDataReceiver();
  state_ = State::BetweenTokens;
  token->End();
}

void StructuredFieldMaker::Receive(ConstData range) {
  const CharacterClass& ownSpecials = target_->OwnSpecials();
  const CharacterClass& ownAtomCharacters = target_->OwnAtomCharacters();
  const auto isAtomCharacter = [&](std::uint8_t c) {
    return (AtomCharacters.Contains(c) || ownAtomCharacters.Contains(c)) && !ownSpecials.Contains(c);
  };
  const std::uint8_t* p = range.begin;
  while (p < range.end) {
    switch (state_) {
      case State::BetweenTokens: {
        const std::uint8_t c = *p;
        if (LinearWhiteSpace.Contains(c)) {
          ++p;
        } else if ((GenericSpecials.Contains(c) && !ownAtomCharacters.Contains(c)) || ownSpecials.Contains(c)) {
          ++p;
          target_->Special(c);
        } else if (c == '"' || c == '(' || c == '[') {
          ++p;
          if (c == '"') {
            state_ = State::QuotedString;
            token_ = &target_->QuotedString();
          } else if (c == '(') {
            state_ = State::Comment;
            commentDepth_ = 1;
            token_ = &target_->Comment();
          } else {
            state_ = State::DomainLiteral;
            token_ = &target_->DomainLiteral();
          }
          token_->Start();
        } else if (isAtomCharacter(c)) {
          state_ = State::Atom;
          token_ = &target_->Atom();
          token_->Start();
        } else {
          throw InvalidMIMEData();
        }
        break;
      }
      case State::Atom: {
        const std::uint8_t* q = p;
        while (q < range.end && isAtomCharacter(*q)) ++q;
        if (q != p) token_->Receive(ConstData(p, q));
        p = q;
        if (p < range.end) EndToken();  // the byte that ended the atom is looked at again
        break;
      }
      case State::QuotedString:
      case State::DomainLiteral:
      case State::Comment: {
        if (escapePending_) {
          // The escaped byte is text whatever it is.
          escapePending_ = false;
          token_->Receive(ConstData(p, p + 1));
          ++p;
          break;
        }
        const std::uint8_t closer = state_ == State::QuotedString ? '"' : state_ == State::DomainLiteral ? ']' : ')';
        const std::uint8_t* q = p;
        bool closed = false;
        while (q < range.end && *q != '\\') {
          if (*q == closer) {
            if (state_ != State::Comment || --commentDepth_ == 0) {
              closed = true;
              break;
            }
          } else if (state_ == State::Comment && *q == '(') {
            ++commentDepth_;
          }
          ++q;
        }
        if (q != p) token_->Receive(ConstData(p, q));
        p = q;
        if (p < range.end) {
          ++p;  // the backslash or the closer
          if (closed)
            EndToken();
          else
            escapePending_ = true;
        }
        break;
      }
    }
  }
}

void StructuredFieldMaker::End() {
  DataReceiver* token = token_;
  token_ = &GetIgnoreDataReceiver();
  state_ = State::BetweenTokens;
  token->End();
  target_->End();
}
