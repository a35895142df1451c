#include "Shared/Portable/Actions/RelevanceCommentStripper.h"

#include "Shared/Portable/Pipeline/StringReceiver.h"

#include <string>
#include <string_view>

namespace {

const ConstData Slash(std::string_view("/"));
const ConstData CommentReplacement(std::string_view(" "));

}  // namespace

void RelevanceCommentStripper::Start() {
  state_ = State::Text;
  output_->Start();
}

void RelevanceCommentStripper::Receive(ConstData range) {
  const std::uint8_t* at = range.begin;
  const std::uint8_t* const end = range.begin + range.Length();
  // The start of the text seen but not yet written.
  const std::uint8_t* unwritten = at;
  while (at < end) {
    const std::uint8_t c = *at;
    switch (state_) {
      case State::Text:
        if (c == '"') {
          state_ = State::String;
        } else if (c == '/' && (at + 1 == end || at[1] == '*')) {
          // Held back until the next byte shows whether a comment opens.
          output_->Receive(ConstData(unwritten, at));
          unwritten = at + 1;
          state_ = State::AfterSlash;
        }
        ++at;
        break;
      case State::AfterSlash:
        if (c == '*') {
          state_ = State::Comment;
          ++at;
          unwritten = at;
        } else {
          output_->Receive(Slash);
          state_ = State::Text;
        }
        break;
      case State::Comment:
        if (c == '*' && (at + 1 == end || at[1] == '/')) state_ = State::AfterStar;
        ++at;
        unwritten = at;
        break;
      case State::AfterStar:
        if (c == '/') {
          output_->Receive(CommentReplacement);
          state_ = State::Text;
          ++at;
          unwritten = at;
        } else {
          state_ = State::Comment;
        }
        break;
      case State::String:
        if (c == '"') state_ = State::Text;
        ++at;
        break;
    }
  }
  if (unwritten < end && state_ != State::Comment && state_ != State::AfterStar)
    output_->Receive(ConstData(unwritten, end));
}

void RelevanceCommentStripper::End() {
  if (state_ == State::Comment || state_ == State::AfterStar) throw UnterminatedRelevanceComment();
  if (state_ == State::AfterSlash) output_->Receive(Slash);
  state_ = State::Text;
  output_->End();
}

AutoUString<UTF8> StripRelevanceComments(UTF8Ref text) {
  std::string stripped;
  StringReceiver collector(stripped);
  RelevanceCommentStripper stripper(collector);
  DataReceiver::ReceiveAll(stripper, text.AsData());
  return AutoUString<UTF8>(UTF8Ref(stripped));
}
